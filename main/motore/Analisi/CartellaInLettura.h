#pragma once
// What the parallel walks of the disk share: how a folder is opened, the
// allocated bytes of an entry as `du` counts them, and a folder held open
// while some of its subfolders wait to be opened from it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "motore/Analisi/LimitiPesatura.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::cartelle {

inline constexpr int aperturaCartella = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

inline std::int64_t allocatoDi(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

inline bool ePuntoOPunti(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

// Many folders in flight keep a cold disk busy: threads per core this
// process may use, bounded.
inline unsigned filiDellaLettura() {
    const unsigned nuclei = nucleiDiQuestoProcesso();
    return std::clamp(nuclei * limiti::filiPerNucleoPesatura, 1u, limiti::filiMassimiPesatura);
}

// The same with the reserves, which join only a walk that reads the disk (PilaCartelle.h).
inline unsigned filiDellaLetturaDalDisco() {
    const unsigned nuclei = nucleiDiQuestoProcesso();
    return std::max(filiDellaLettura(), std::clamp(nuclei * limiti::filiPerNucleoDisco, 1u, limiti::filiMassimiDisco));
}

// Calls `f(nome, st)` for each entry of the open folder `fd` that lies on
// `dispositivo`. "." and "..", an entry that vanished or cannot be read, and
// another file system mounted here are passed over. `buffer` holds one batch
// of the listing at a time; the entries of a batch are stated in the order of
// their inode numbers, not of the listing: on a cold disk the inodes are then
// read from their tables in order, each block once, rather than back and forth.
template <class F>
void perOgniVoce(int fd, std::vector<char>& buffer, dev_t dispositivo, F&& f) {
    std::vector<std::pair<ino_t, std::uint32_t>> ordine;
    for (;;) {
        const ssize_t letti = ::getdents64(fd, buffer.data(), buffer.size());
        if (letti <= 0) return;
        ordine.clear();
        for (ssize_t pos = 0; pos < letti;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + pos);
            if (!ePuntoOPunti(d->d_name)) ordine.emplace_back(d->d_ino, static_cast<std::uint32_t>(pos));
            pos += d->d_reclen;
        }
        std::sort(ordine.begin(), ordine.end());
        for (const auto& [inode, pos] : ordine) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + pos);
            struct stat st;
            if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (st.st_dev != dispositivo) continue;
            f(d->d_name, st);
        }
    }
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
