#pragma once
// What the parallel walks of the disk share: how a folder is opened, the
// allocated bytes of an entry as `du` counts them, and a folder held open
// while some of its subfolders wait to be opened from it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#include "motore/Analisi/LimitiPesatura.h"

namespace velto::cartelle {

inline constexpr int aperturaCartella = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

inline std::int64_t allocatoDi(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

inline bool ePuntoOPunti(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

// Many folders in flight keep a cold disk busy: threads per core, bounded.
inline unsigned filiDellaLettura() {
    const unsigned nuclei = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(nuclei * limiti::filiPerNucleoPesatura, 1u, limiti::filiMassimiPesatura);
}

class Descrittore {
public:
    explicit Descrittore(int aperto) : fd(aperto) {}
    ~Descrittore() { ::close(fd); }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
    const int fd;
};

}  // namespace velto::cartelle
