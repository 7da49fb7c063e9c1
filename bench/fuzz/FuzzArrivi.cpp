// Fuzz target for the watchdog's reading of the arrival child's JSON (and of
// its own history): a document either reads whole or not at all, and what
// reads survives a trip back through the encoder unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "motore/Sentinella/EsitoArrivo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    if (const auto esiti = velto::esitiDaJson(testo)) {
        // The first trip may repair texts and drop fractions of seconds; the second changes nothing.
        const auto ancora = velto::esitiDaJson(velto::esitiInJson(*esiti));
        if (!ancora) std::abort();
        const auto terza = velto::esitiDaJson(velto::esitiInJson(*ancora));
        if (!terza || *terza != *ancora) std::abort();
    }
    return 0;
}
