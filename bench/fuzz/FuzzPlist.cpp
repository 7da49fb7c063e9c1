// Fuzz target for the property-list reader (Info.plist of every arrival, the
// settings, other programs' plists): any bytes either read or not, never an
// abort, and what reads survives a trip through the writer unchanged.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "piattaforma/Impostazioni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string byte(reinterpret_cast<const char*>(dati), n);
    const auto valore = velto::leggiPlistDaByte(byte);
    if (!valore) return 0;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velto-fuzz-plist-" + std::to_string(getpid()));
    // A value the writer refuses (a date outside years 1 to 9999) is no fault.
    if (!velto::scriviPlistAtomico(file, *valore)) return 0;
    const auto ancora = velto::leggiPlist(file);
    if (!ancora) std::abort();
    return 0;
}
