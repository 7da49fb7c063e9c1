#include "piattaforma/LucchettoFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

namespace velto {

Descrittore aspettaLucchetto(const std::filesystem::path& file) {
    Descrittore fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st {};
    if (!fd.valido() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Descrittore();
    int esito;
    while ((esito = ::flock(fd.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    return esito == 0 ? std::move(fd) : Descrittore();
}

}  // namespace velto
