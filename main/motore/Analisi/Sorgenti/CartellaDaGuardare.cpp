/*
 * Checks made before a source reads a folder: whether it opens as one, and whether the steps
 * leading down to it are real folders.
 */
#include "motore/Analisi/Sorgenti/CartellaDaGuardare.h"

#include <fcntl.h>
#include <unistd.h>

#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "motore/Analisi/StrumentiFile.h"

namespace velto {

bool cartellaDaGuardare(const std::string& cartella) {
    if (eRiservata(cartella)) return false;
    const int fd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// `base` itself is not checked, and an empty `parti` gives true.
bool soloCartelleVere(const std::string& base, const std::vector<std::string>& parti) {
    std::string p = base;
    for (const auto& parte : parti) {
        p += "/" + parte;
        if (!haTipoFile(p, TipoFile::cartella)) return false;
    }
    return true;
}

}  // namespace velto
