#pragma once
// The update check's road to the network: one HTTPS GET, TLS verified, every
// redirect only to https, no cookies and no cache on disk, "User-Agent: Velto",
// the body capped while it arrives. Eight seconds without a byte or a
// connection end the request; fifteen seconds end the whole resource.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto::Aggiornamenti {

struct RispostaHttps {
    long stato = 0;
    std::string corpo;
};

// How the check reaches the network. The product uses the defaults; tests
// point host names at a local stand-in with a CA of their own.
struct ReteAggiornamenti {
    long attesaRichiestaSecondi = 8;
    long attesaRisorsaSecondi = 15;
    std::size_t massimoByte = 8u << 20;        // an appcast is a few kilobytes; 8 MiB is plenty
    std::filesystem::path certificatiCA;       // empty: the system's trust store
    std::vector<std::string> collegaA;         // "host:443:127.0.0.1:port" (tests only)
};
const ReteAggiornamenti& reteAggiornamenti();
void impostaReteAggiornamenti(std::shared_ptr<const ReteAggiornamenti> nuova);   // null: the defaults

// The answer, or nothing on a transport error, a time-out, an address that
// is not https, a redirect elsewhere than https or a body over the cap.
std::optional<RispostaHttps> richiediHttps(const std::string& indirizzo);

}  // namespace velto::Aggiornamenti
