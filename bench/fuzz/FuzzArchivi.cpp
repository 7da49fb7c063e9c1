// Fuzz target for the archive walk: any bytes, as an archive that arrived,
// read through a descriptor like the scan child reads one.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "motore/Antivirus/Archivi.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "piattaforma/Luoghi.h"

namespace {
namespace fs = std::filesystem;

// An engine over a tiny bundle of our own, made once in a temporary folder.
const velto::MotoreAntivirus& motore() {
    static std::unique_ptr<velto::MotoreAntivirus> m = [] {
        const fs::path r = fs::temp_directory_path() / ("velto-fuzz-" + std::to_string(getpid()));
        fs::create_directories(r / "XProtect.bundle/Contents/Resources");
        std::ofstream(r / "XProtect.bundle/Contents/Resources/XProtect.yara")
            << "rule Segno { strings: $a = \"segno\" $b = { 50 4B 03 04 } condition: any of them }\n";
        velto::Luoghi l = velto::luoghi();
        l.risorse = r;
        velto::impostaLuoghi(l);
        auto creato = velto::MotoreAntivirus::crea();
        fs::remove_all(r);
        if (!creato) std::abort();
        return creato;
    }();
    return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const auto& m = motore();
    const int fd = memfd_create("archivio", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, dati, n) == static_cast<ssize_t>(n) && lseek(fd, 0, SEEK_SET) == 0) {
        const velto::EsameArchivio e = velto::esaminaArchivioDalDescrittore(fd, m);
        if (e.voci < 0 || e.cifrati > e.voci) std::abort();
    }
    close(fd);
    return 0;
}
