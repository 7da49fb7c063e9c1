/*
 * Asks the file system what kind of thing a path is and, for a folder, walks the tree until the
 * first socket turns up.
 */
#include "motore/Analisi/Sorgenti/PercorsoVivo.h"

#include <fts.h>
#include <sys/stat.h>

namespace velto {
namespace {

bool speciale(mode_t modo) { return S_ISSOCK(modo) || S_ISFIFO(modo) || S_ISCHR(modo) || S_ISBLK(modo); }

}  // namespace

// False also covers a path that can't be read or a walk that can't start.
bool percorsoVivo(const std::string& percorso) {
    struct stat st {};
    if (percorso.empty() || lstat(percorso.c_str(), &st) != 0) return false;
    if (speciale(st.st_mode)) return true;
    if (!S_ISDIR(st.st_mode)) return false;
    // fts_open takes writable text, hence the copy.
    std::string radice = percorso;
    char* radici[] = {radice.data(), nullptr};
    FTS* albero = fts_open(radici, FTS_PHYSICAL | FTS_NOCHDIR | FTS_XDEV, nullptr);
    if (!albero) return false;
    bool trovato = false;
    while (!trovato) {
        const FTSENT* e = fts_read(albero);
        if (!e) break;
        // Inside a folder only sockets count; a FIFO or device counts only as the path itself.
        trovato = e->fts_statp && (e->fts_info == FTS_DEFAULT) && S_ISSOCK(e->fts_statp->st_mode);
    }
    fts_close(albero);
    return trovato;
}

}  // namespace velto
