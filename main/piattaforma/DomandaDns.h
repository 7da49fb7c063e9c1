#pragma once
// One DNS question for a TXT record, answered within a time limit: the
// reputation registry of file fingerprints is asked this way. Only the name
// leaves the machine.
#include <chrono>
#include <optional>
#include <string>

namespace velto {

struct RispostaTxt {
    enum class Esito {
        testo,            // a TXT record came back; `testo` holds its first string
        sconosciuto,      // the zone says the name (or a TXT record for it) does not exist
        senzaRisposta,    // no answer in time, a refusal, a failure or an unreadable answer
    };
    Esito esito = Esito::senzaRisposta;
    std::string testo;   // UTF-8, invalid bytes repaired
    bool nomeInesistente = false;   // `sconosciuto` because the name itself does not exist (NXDOMAIN)
    bool scaduta = false;           // `senzaRisposta` because nothing came back in time
};

// Asks the system's first name server (as the resolver's configuration names
// it) for the TXT record of `nome`, waiting at most `attesa`.
RispostaTxt chiediTxt(const std::string& nome, std::chrono::milliseconds attesa);

// The name server questions go to, as "address:port" (a test's server also
// carries the count of servers set so far).
std::string serverDns();

// The name server asked instead of the system's (an IPv4 address and a port),
// for a test's own server; nothing puts the system's back.
void impostaServerDns(std::optional<std::pair<std::string, int>> server);

}  // namespace velto
