#include "piattaforma/Amministratore.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/ProgrammaRadice.h"

namespace velto {

namespace {

bool contiene(std::string_view testo, std::string_view parte) { return testo.find(parte) != std::string_view::npos; }

// The requests of this process: one at a time, and all ended when Velto quits.
struct Richieste {
    std::mutex blocco;
    std::condition_variable cambiate;
    bool occupata = false;
    bool chiusura = false;
};

Richieste& richieste() {
    static Richieste* r = new Richieste();   // still there for threads that outlive the statics
    return *r;
}

bool veltoEsce() {
    std::lock_guard g(richieste().blocco);
    return richieste().chiusura;
}

// Waits for the turn of this request; false when it was cancelled (or Velto
// quits) before its turn came.
bool prendiIlTurno(const std::atomic<bool>* fermati) {
    Richieste& r = richieste();
    std::unique_lock g(r.blocco);
    for (;;) {
        if (r.chiusura || (fermati && fermati->load())) return false;
        if (!r.occupata) {
            r.occupata = true;
            return true;
        }
        r.cambiate.wait_for(g, std::chrono::milliseconds(50));
    }
}

void lasciaIlTurno() {
    Richieste& r = richieste();
    {
        std::lock_guard g(r.blocco);
        r.occupata = false;
    }
    r.cambiate.notify_all();
}

}  // namespace

bool fermaRichiesteAmministratore(std::chrono::milliseconds attesa) {
    Richieste& r = richieste();
    std::unique_lock g(r.blocco);
    r.chiusura = true;
    return r.cambiate.wait_for(g, attesa, [&] { return !r.occupata; });
}

std::string comandoDelProgrammaRadice() { return "pkexec " + std::string(ProgrammaRadice::percorso); }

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

EsitoAmministratore dopoIlNo(std::optional<int> pkcheck) {
    // pkcheck: 1 not authorized, 2 authorization would need authentication.
    if (pkcheck == 1) return EsitoAmministratore::nonPermesso;
    return EsitoAmministratore::passwordNonAccettata;
}

std::string azioneDelVerbo(std::string_view verbo) { return "com.zelk.velto." + std::string(verbo); }

namespace {

std::optional<int> chiediAPkcheck(const std::string& verbo) {
    RichiestaProcesso r;
    r.nomeZero = "/usr/bin/pkcheck";
    r.eseguibile = luoghi().diSistema(r.nomeZero);
    r.argomenti = {"--action-id", azioneDelVerbo(verbo), "--process", std::to_string(getpid())};
    r.limite = std::chrono::seconds(5);
    const EsitoProcesso e = eseguiProcesso(r);
    if (!e.avviato || e.segnale) return std::nullopt;
    return e.stato;
}

}  // namespace

EsitoAmministratore eseguiComeAmministratoreConEsito(const std::string& verbo, const std::vector<std::string>& argomenti,
                                                     std::string* uscita, const std::atomic<bool>* fermati) {
    RichiestaProcesso r;
    r.nomeZero = "/usr/bin/pkexec";
    r.eseguibile = luoghi().diSistema(r.nomeZero);
    // pkexec picks Velto's action by the program's path and this first argument.
    r.argomenti = {luoghi().diSistema(ProgrammaRadice::percorso).string(), verbo};
    r.argomenti.insert(r.argomenti.end(), argomenti.begin(), argomenti.end());
    // pkexec's own complaints are told apart from the program's result lines.
    r.erroreInUscita = false;
    r.fermati = fermati;
    r.fermaQuando = veltoEsce;
    r.fermabileFinoA = std::string(ProgrammaRadice::inCorso) + "\n";
    if (!prendiIlTurno(fermati)) {
        if (uscita) uscita->clear();
        return EsitoAmministratore::passwordNonData;
    }
    const EsitoProcesso e = eseguiProcesso(r);
    lasciaIlTurno();
    if (uscita) *uscita = e.avviato && !e.fermato ? e.uscita : std::string();
    if (e.fermato) return EsitoAmministratore::passwordNonData;
    const EsitoAmministratore esito = esitoDiPkexec(e.avviato, e.segnale, e.stato, e.errore);
    return esito == EsitoAmministratore::nonPermesso ? dopoIlNo(chiediAPkcheck(verbo)) : esito;
}

bool eseguiComeAmministratore(const std::string& verbo, const std::vector<std::string>& argomenti,
                              std::string* uscita) {
    return eseguiComeAmministratoreConEsito(verbo, argomenti, uscita) == EsitoAmministratore::fatto;
}

std::string percorsoPerLaRadice(const std::string& percorso) {
    const std::string radice = luoghi().radice.string();
    if (radice == "/" || radice.empty()) return percorso;
    const std::string prefisso = radice.ends_with('/') ? radice.substr(0, radice.size() - 1) : radice;
    if (percorso.size() > prefisso.size() && percorso.starts_with(prefisso) && percorso[prefisso.size()] == '/')
        return percorso.substr(prefisso.size());
    return percorso;
}

std::string percorsoDallaRadice(const std::string& percorso) {
    const std::string radice = luoghi().radice.string();
    if (radice == "/" || radice.empty() || percorso.empty() || percorso[0] != '/') return percorso;
    return (radice.ends_with('/') ? radice.substr(0, radice.size() - 1) : radice) + percorso;
}

}  // namespace velto
