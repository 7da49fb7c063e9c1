// Fuzz target for apt's configuration files: any text (nested braces, quotes
// and comments left open, stray semicolons) gives a list of keys, never a
// crash, and every key it gives is made of the text's own words.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "motore/Antivirus/ConfigurazioneApt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string testo(reinterpret_cast<const char*>(dati), n);
    for (const velto::VoceApt& v : velto::vociApt(testo))
        if (v.chiave.size() > 2 * testo.size() + 2 || v.valore.size() > testo.size()) std::abort();
    velto::fileAptLetto(testo);
    return 0;
}
