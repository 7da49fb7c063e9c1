#include "piattaforma/Amministratore.h"

#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

bool contiene(std::string_view testo, std::string_view parte) { return testo.find(parte) != std::string_view::npos; }

}  // namespace

EsitoAmministratore esitoDiPkexec(bool avviato, bool segnale, int stato, std::string_view errore) {
    if (!avviato) return EsitoAmministratore::nessunoChiede;
    if (segnale) return EsitoAmministratore::fallito;
    if (stato == 0) return EsitoAmministratore::fatto;
    if (stato == 126) return EsitoAmministratore::passwordNonData;
    if (stato == 127) {
        // pkexec's messages (it prints them in English whatever the locale):
        // "Error executing command as another user: No authentication agent found.",
        // "Error creating textual authentication agent: …" (no terminal for its own),
        // "Error registering local authentication agent: …",
        // "Error getting authority: …" (no polkit service on the bus to ask through).
        if (contiene(errore, "No authentication agent found") || contiene(errore, "textual authentication agent") ||
            contiene(errore, "local authentication agent") || contiene(errore, "Error getting authority"))
            return EsitoAmministratore::nessunoChiede;
        if (contiene(errore, "Not authorized")) return EsitoAmministratore::nonPermesso;
    }
    return EsitoAmministratore::fallito;
}

EsitoAmministratore eseguiComeAmministratoreConEsito(const std::string& copione, const std::vector<std::string>& argomenti,
                                                     std::string* uscita) {
    RichiestaProcesso r;
    r.nomeZero = "/usr/bin/pkexec";
    r.eseguibile = luoghi().diSistema(r.nomeZero);
    r.argomenti = {"/bin/sh", "-c", copione, "velto"};
    r.argomenti.insert(r.argomenti.end(), argomenti.begin(), argomenti.end());
    // pkexec's own complaints are told apart from the script's output.
    r.erroreInUscita = false;
    const EsitoProcesso e = eseguiProcesso(r);
    if (uscita) *uscita = e.avviato ? riparaUtf8(e.uscita + e.errore) : std::string();
    return esitoDiPkexec(e.avviato, e.segnale, e.stato, e.errore);
}

bool eseguiComeAmministratore(const std::string& copione, const std::vector<std::string>& argomenti,
                              std::string* uscita) {
    return eseguiComeAmministratoreConEsito(copione, argomenti, uscita) == EsitoAmministratore::fatto;
}

}  // namespace velto
