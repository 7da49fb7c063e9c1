// Fuzz target for what the privileged helper reads from its socket as root: a
// frame, then the request inside it. Any bytes give one of the frame's states,
// never a throw, and a request that reads survives a trip back through the
// encoder unchanged. The same bytes are also read as a body behind a matching
// header, so the search reaches the request's shape without guessing lengths.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "piattaforma/ProtocolloAiutante.h"
#include "piattaforma/TramaAiutante.h"

namespace {

bool stessaRichiesta(const velto::RichiestaAiutante& a, const velto::RichiestaAiutante& b) {
    return a.metodo == b.metodo && a.indice == b.indice && a.nomi == b.nomi && a.testo == b.testo;
}

void esaminaTrama(std::string_view byte) {
    const velto::TramaDecodificata trama = velto::decodificaTrama(byte);
    if (trama.stato != velto::StatoTrama::completa) return;
    if (trama.consumati > byte.size() || trama.consumati <= velto::LimitiTrama::byteIntestazione) std::abort();
    if (const auto richiesta = velto::richiestaDaJson(trama.valore)) {
        const auto ancora = velto::richiestaDaJson(velto::richiestaInJson(*richiesta));
        if (!ancora || !stessaRichiesta(*ancora, *richiesta)) std::abort();
    }
    // The app reads the helper's replies with the same codec.
    for (const auto& metodo : velto::metodiAiutante())
        if (const auto risposta = velto::rispostaDaJson(metodo.metodo, trama.valore)) {
            const auto ancora = velto::rispostaDaJson(metodo.metodo, velto::rispostaInJson(metodo.metodo, *risposta));
            if (!ancora || *ancora != *risposta) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view byte(reinterpret_cast<const char*>(dati), n);
    esaminaTrama(byte);
    std::string conIntestazione(velto::LimitiTrama::byteIntestazione, '\0');
    for (std::size_t i = 0; i < conIntestazione.size(); ++i)
        conIntestazione[i] = static_cast<char>((n >> (8 * (conIntestazione.size() - 1 - i))) & 0xFF);
    esaminaTrama(conIntestazione + std::string(byte));
    return 0;
}
