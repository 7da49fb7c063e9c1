#include "piattaforma/Amministratore.h"

#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {

bool eseguiComeAmministratore(const std::string& copione, const std::vector<std::string>& argomenti,
                              std::string* uscita) {
    RichiestaProcesso r;
    r.nomeZero = "/usr/bin/pkexec";
    r.eseguibile = luoghi().diSistema(r.nomeZero);
    r.argomenti = {"/bin/sh", "-c", copione, "velto"};
    r.argomenti.insert(r.argomenti.end(), argomenti.begin(), argomenti.end());
    const EsitoProcesso e = eseguiProcesso(r);
    if (uscita) *uscita = e.avviato ? riparaUtf8(e.uscita) : std::string();
    return e.avviato && e.stato == 0;
}

}  // namespace velto
