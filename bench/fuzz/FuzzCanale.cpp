// Fuzz target for the appcast reader (an update feed from any app's https
// address): any bytes give a list of items, never a crash or a deep recursion.
#include <cstdint>
#include <string_view>

#include "motore/Aggiornamenti/CanaleSparkle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const auto voci = velto::CanaleSparkle::leggi(std::string_view(reinterpret_cast<const char*>(dati), n));
    (void)velto::CanaleSparkle::sceltaDalCanale(voci, "14.5.0", "1.0", "100");
    return 0;
}
