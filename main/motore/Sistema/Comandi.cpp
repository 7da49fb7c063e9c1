/*
 * Every run goes through one local function, which fills a process request, hands it to the
 * platform layer and turns the result into a status and repaired UTF-8 text. The public functions
 * differ only in what they pass it: just the bounded one sets a time limit or replaces environment
 * variables.
 */
#include "motore/Sistema/Comandi.h"

#include <algorithm>

#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::vector<std::string> conVariabili(const std::vector<std::string>& ambiente) {
    std::vector<std::string> tutte;
    for (std::string& v : ambienteDelProcesso()) {
        // The name keeps its '=' so that "LC_ALL=C" replaces "LC_ALL=it" but not a longer name
        // that merely begins alike. An entry without '=' yields npos + 1 = 0, an empty name that
        // matches any replacement, so it is dropped.
        const std::string nome = v.substr(0, v.find('=') + 1);
        const bool sostituita = std::any_of(ambiente.begin(), ambiente.end(),
                                            [&](const std::string& a) { return a.starts_with(nome); });
        if (!sostituita) tutte.push_back(std::move(v));
    }
    tutte.insert(tutte.end(), ambiente.begin(), ambiente.end());
    return tutte;
}

EsitoComando esegui(const std::string& percorso, const std::vector<std::string>& argomenti,
                    std::optional<std::chrono::milliseconds> limite, const std::vector<std::string>& ambiente = {}) {
    RichiestaProcesso r;
    if (!ambiente.empty()) r.ambiente = conVariabili(ambiente);
    r.eseguibile = luoghi().diSistema(percorso);
    r.nomeZero = percorso;
    r.argomenti = argomenti;
    r.limite = limite;
    const EsitoProcesso p = eseguiProcesso(r);
    if (!p.avviato) return {};
    EsitoComando e;
    // A run cut off by the limit shares -1 with one that never started, but keeps its partial
    // output.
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
                                std::chrono::milliseconds limite, const std::vector<std::string>& ambiente) {
    return esegui(percorso, argomenti, limite, ambiente);
}

}  // namespace velto
