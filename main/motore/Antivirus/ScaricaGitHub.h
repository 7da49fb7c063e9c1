#pragma once
// The rules updater's only road to the network: HTTPS GETs to GitHub's REST
// API host and its raw-content host, every redirect hop checked against the
// same two hosts, the body capped while it arrives.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velto::RegoleAggiornate {

// The updater's failure: an Italian sentence, shown and logged as it is.
struct Errore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How the updater reaches the network and its verification child. The product
// uses the defaults; tests point the two hosts at a local stand-in with a CA
// of their own.
struct Rete {
    std::set<std::string> hostPermessi{"api.github.com", "raw.githubusercontent.com"};
    std::string hostWeb = "github.com";
    long attesaRichiestaSecondi;
    long attesaRisorsaSecondi;
    long attesaScaricamentoSecondi;
    std::filesystem::path certificatiCA;          // empty: the system's trust store
    std::vector<std::string> collegaA;            // "host:443:127.0.0.1:port" (tests only)
    std::filesystem::path eseguibileVerifica;     // empty: this executable
    // The CSV of malicious browser extensions, on the raw-content host.
    std::string indirizzoEstensioni =
        "https://raw.githubusercontent.com/mallorybowes/chrome-mal-ids/master/current-list.csv";
    Rete();
};
const Rete& rete();
void impostaRete(std::shared_ptr<const Rete> nuova);   // null brings the defaults back

// The body of one GET, or an Errore: "indirizzo non permesso", "nessuna
// risposta", "GitHub ha risposto <status>", "risposta troppo grande", or the
// transport's failure in Italian. Blocks for at most attesaScaricamentoSecondi.
std::string scarica(const std::string& indirizzo, std::size_t limiteByte);

// The entries of one git tree (not recursive) of the repository at `baseApi`.
std::vector<nlohmann::json> alberoGit(const std::string& idAlbero, const std::string& baseApi);

// Parses a JSON answer; a parse failure is an Errore.
nlohmann::json jsonDaRisposta(const std::string& corpo);

}  // namespace velto::RegoleAggiornate
