// Fuzz target for systemd unit files: any text (continuation lines, quotes,
// specifiers) gives a record, never a crash. Before the first input it checks
// that a unit planted as a link to a device that never ends (/dev/zero) is
// refused by the reader that every unit passes, instead of being read forever.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/ServiziAllAvvio.h"

namespace {
namespace fs = std::filesystem;

bool dispositivoRifiutato() {
    const fs::path cartella = fs::temp_directory_path() / ("velto-fuzz-unita-" + std::to_string(getpid()));
    std::error_code e;
    fs::create_directories(cartella, e);
    fs::create_symlink("/dev/zero", cartella / "zero.service", e);
    const bool rifiutato = !e && !velto::leggiFileRegolare((cartella / "zero.service").string(), 65536,
                                                             velto::Collegamenti::segui);
    fs::remove_all(cartella, e);
    return rifiutato;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    static const bool rifiutato = dispositivoRifiutato();
    if (!rifiutato) std::abort();
    const std::string testo(reinterpret_cast<const char*>(dati), n);
    const auto voce = velto::voceDaUnita(testo, "/unita/prova.service", velto::CerchiaAvvio::sistema, true);
    if (!voce.argomenti.empty() && voce.argomenti.front() != voce.programma) std::abort();
    return 0;
}
