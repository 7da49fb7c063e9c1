// Fuzz target for the parent's reading of the scan child's lines: progress
// lines and the JSON of the result. A decoded result must survive the trip
// back through the encoder unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "motore/Antivirus/ProtocolloScansione.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    using namespace velto::ScansioneFiglia;
    const std::string_view riga(reinterpret_cast<const char*>(dati), n);
    const RigaLetta letta = leggiRiga(riga);
    if (const auto* e = std::get_if<velto::EsitoAntivirus>(&letta)) {
        // What the encoder writes must read back, and a second trip changes nothing
        // (the first may repair texts that were not UTF-8 and round dates to the clock's tick).
        const auto ancora = esitoDaInviato(inviatoDaEsito(*e));
        if (!ancora) std::abort();
        const auto terza = esitoDaInviato(inviatoDaEsito(*ancora));
        if (!terza || inviatoDaEsito(*terza) != inviatoDaEsito(*ancora)) std::abort();
    }
    return 0;
}
