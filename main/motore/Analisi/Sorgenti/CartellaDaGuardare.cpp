#include "motore/Analisi/Sorgenti/CartellaDaGuardare.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "motore/Analisi/StrumentiFile.h"

namespace velto {

bool cartellaDaGuardare(VociDellaCorsa& voci, const std::string& cartella, const std::string& avviso) {
    if (eRiservata(cartella)) {
        voci.avvisa(avviso);
        return false;
    }
    const int fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    // A Linux home has no such folder until some program makes it: nothing to
    // read is not a folder that cannot be read.
    if (errno != ENOENT) voci.avvisa(avviso);
    return false;
}

bool soloCartelleVere(const std::string& base, const std::vector<std::string>& parti) {
    std::string p = base;
    for (const auto& parte : parti) {
        p += "/" + parte;
        if (!haTipoFile(p, TipoFile::cartella)) return false;
    }
    return true;
}

}  // namespace velto
