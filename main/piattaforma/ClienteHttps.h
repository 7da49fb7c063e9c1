#pragma once
// The program's one HTTPS client: GETs with TLS verified, no cookies and no
// cache on disk, the body capped while it arrives. Redirects are never left to
// the transport: the client follows them itself and checks every hop, the
// first address included, with the caller's rule, so each caller states where
// it may go (only https, or only named hosts) and how many hops it accepts.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// The parts of an address the rules look at; nothing when it does not parse.
struct PartiIndirizzo {
    std::string schema;   // lower case, as the parser gives it
    std::string host;     // empty when the address names none
};
std::optional<PartiIndirizzo> partiIndirizzo(const std::string& indirizzo);

struct OpzioniHttps {
    // Where the request and each redirect may lead, beyond being https; an
    // address it refuses is never contacted. Empty: any https address.
    std::function<bool(const PartiIndirizzo&)> permesso;
    int massimoRinvii = 0;                     // redirects followed; one more is an error
    std::vector<std::string> intestazioni{"User-Agent: Velto"};
    std::size_t massimoByte = 0;               // a body that would pass it ends the transfer
    long attesaRichiestaSecondi = 0;           // to connect, and the longest silence
    long attesaRisorsaSecondi = 0;             // one hop whole
    long attesaTotaleSecondi = 0;              // every hop together
    std::filesystem::path certificatiCA;       // empty: the system's trust store
    std::vector<std::string> collegaA;         // "host:443:127.0.0.1:port", proxies off (tests only)
};

struct EsitoHttps {
    enum class Errore {
        nessuno,
        indirizzoNonPermesso,   // the address or a redirect's, refused by the rule
        troppiRinvii,
        nessunaRisposta,        // a time-out, or the whole wait spent
        hostNonTrovato,
        nonRaggiungibile,
        connessioneSicura,      // the certificate or the TLS handshake
        troppoGrande,
        avvio,                  // the transport could not start
        altro,                  // see `descrizione`
    };
    Errore errore = Errore::nessuno;
    std::string descrizione;    // the transport's own words, for `altro`
    long stato = 0;             // the last hop's HTTP status
    std::string corpo;
};

// One GET, following redirects as `opzioni` allow.
EsitoHttps getHttps(const std::string& indirizzo, const OpzioniHttps& opzioni);

}  // namespace velto
