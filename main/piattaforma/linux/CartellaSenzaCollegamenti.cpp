#include "piattaforma/CartellaSenzaCollegamenti.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velto {

int apriCartellaSenzaCollegamenti(const std::string& assoluto) {
    if (assoluto.empty() || assoluto[0] != '/') {
        errno = EINVAL;
        return -1;
    }
    constexpr int apertura = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open("/", apertura);
    std::size_t i = 1;
    while (fd >= 0 && i < assoluto.size()) {
        const std::size_t fine = std::min(assoluto.find('/', i), assoluto.size());
        const std::string parte = assoluto.substr(i, fine - i);
        i = fine + 1;
        if (parte.empty()) continue;
        if (parte == "." || parte == "..") {
            ::close(fd);
            errno = EINVAL;
            return -1;
        }
        const int dentro = ::openat(fd, parte.c_str(), apertura);
        const int errore = errno;
        ::close(fd);
        fd = dentro;
        errno = errore;
    }
    return fd;
}

}  // namespace velto
