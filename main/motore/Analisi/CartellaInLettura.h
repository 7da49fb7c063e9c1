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

// The entries of one batch of a listing, in the order they are stated.
using OrdineVoci = std::vector<std::pair<ino_t, std::uint32_t>>;   // inode, offset in the batch

// States the entries `ordine` names in the batch `buffer` of the open folder
// `fd` on several threads, into `stati`; `riuscite[i]` says whether entry i
// could be stated. A long batch otherwise keeps one thread busy while the
// other threads of the walk, out of folders, wait for it (a folder such as
// /usr/share/man/man1 holds some 18,000 names).
void statoInParallelo(int fd, const std::vector<char>& buffer, const OrdineVoci& ordine,
                      std::vector<struct stat>& stati, std::vector<char>& riuscite);

// Calls `f(nome, st)` for each entry of the open folder `fd` that lies on
// `dispositivo`. "." and "..", an entry that vanished or cannot be read, and
// another file system mounted here are passed over. `buffer` holds one batch
// of the listing at a time; the entries of a batch are stated in the order of
// their inode numbers, not of the listing: on a cold disk the inodes are then
// read from their tables in order, each block once, rather than back and forth.
// A long batch is stated on several threads (`statoInParallelo`), each taking
// a run of neighbouring inodes; `f` is still called on this thread alone, in
// the same order.
template <class F>
void perOgniVoce(int fd, std::vector<char>& buffer, dev_t dispositivo, F&& f) {
    OrdineVoci ordine;
    std::vector<struct stat> stati;
    std::vector<char> riuscite;
    const auto nome = [&](std::uint32_t pos) { return reinterpret_cast<const dirent64*>(buffer.data() + pos)->d_name; };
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
        if (ordine.size() >= 2 * limiti::vociPerFiloDelloStato) {
            statoInParallelo(fd, buffer, ordine, stati, riuscite);
            for (std::size_t i = 0; i < ordine.size(); ++i)
                if (riuscite[i] && stati[i].st_dev == dispositivo) f(nome(ordine[i].second), stati[i]);
            continue;
        }
        for (const auto& [inode, pos] : ordine) {
            struct stat st;
            if (::fstatat(fd, nome(pos), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (st.st_dev != dispositivo) continue;
            f(nome(pos), st);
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
