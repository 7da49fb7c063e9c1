#include "motore/Sistema/Comandi.h"

#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

EsitoComando esegui(const std::string& percorso, const std::vector<std::string>& argomenti,
                    std::optional<std::chrono::milliseconds> limite) {
    RichiestaProcesso r;
    r.eseguibile = luoghi().diSistema(percorso);
    r.nomeZero = percorso;
    r.argomenti = argomenti;
    r.limite = limite;
    const EsitoProcesso p = eseguiProcesso(r);
    if (!p.avviato) return {};
    EsitoComando e;
    e.stato = p.scaduto ? -1 : p.stato;
    e.uscita = riparaUtf8(p.uscita);
    return e;
}

}  // namespace

std::string eseguiComando(const std::string& percorso, const std::vector<std::string>& argomenti) {
    return esegui(percorso, argomenti, std::nullopt).uscita;
}

EsitoComando eseguiComandoConEsito(const std::string& percorso, const std::vector<std::string>& argomenti) {
    return esegui(percorso, argomenti, std::nullopt);
}

EsitoComando eseguiComandoEntro(const std::string& percorso, const std::vector<std::string>& argomenti,
                                std::chrono::milliseconds limite) {
    return esegui(percorso, argomenti, limite);
}

}  // namespace velto
