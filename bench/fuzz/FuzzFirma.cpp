// Fuzz target for the signature reader: any bytes as a program file (thin or
// universal Mach-O, its load commands, the embedded signature's blobs and the
// CMS certificates) give a record or nothing, never a read past the end.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "piattaforma/FirmaCodice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view byte(reinterpret_cast<const char*>(dati), n);
    const auto firma = velto::leggiFirmaDaByte(byte, true);
    // Hashing the pages changes only the page verdict, never what the signature says.
    const auto senzaPagine = velto::leggiFirmaDaByte(byte, false);
    if (firma.has_value() != senzaPagine.has_value()) std::abort();
    if (firma && (firma->identificatore != senzaPagine->identificatore || firma->team != senzaPagine->team ||
                  firma->certificati != senzaPagine->certificati))
        std::abort();
    (void)velto::certificatiDaCms(byte);
    return 0;
}
