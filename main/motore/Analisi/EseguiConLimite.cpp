#include <algorithm>
#include <chrono>
#include <cmath>

#include "motore/Analisi/UtilitaSorgenti.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {

std::string eseguiConLimite(const std::string& percorso, const std::vector<std::string>& argomenti,
                            double limiteSecondi) {
    RichiestaProcesso r;
    r.eseguibile = luoghi().diSistema(percorso);
    r.nomeZero = percorso;
    r.argomenti = argomenti;
    r.erroreInUscita = true;
    // A limit that is no number, or none at all, still ends: a day at most.
    const double secondi = std::isfinite(limiteSecondi) ? std::clamp(limiteSecondi, 0.0, 86400.0) : 86400.0;
    r.limite = std::chrono::milliseconds(static_cast<std::int64_t>(secondi * 1000));
    const EsitoProcesso esito = eseguiProcesso(r);
    if (!esito.avviato) return "";
    return riparaUtf8(esito.uscita);
}

}  // namespace velto
