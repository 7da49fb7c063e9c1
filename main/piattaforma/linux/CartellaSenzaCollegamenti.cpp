/*
 * Opens an absolute path one component at a time from "/", each name relative to the descriptor of
 * the folder before it, so a symbolic link at any step makes the open fail instead of being
 * followed. Opening and creating share one walk, which gives back a descriptor the caller must
 * close, or -1 with errno set. A separate walk only answers whether a link stands among the parent
 * folders of a path.
 */
#include "piattaforma/CartellaSenzaCollegamenti.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velto {

namespace {

constexpr int apertura = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// Walks `assoluto` from "/"; `crea` says whether a missing component is made.
int scendi(const std::string& assoluto, bool crea, unsigned modo) {
    if (assoluto.empty() || assoluto[0] != '/') {
        errno = EINVAL;
        return -1;
    }
    int fd = ::open("/", apertura);
    std::size_t i = 1;
    while (fd >= 0 && i < assoluto.size()) {
        // Without a further slash `find` gives npos, and the minimum turns it into the end of the
        // text: "/a/b" yields "a" from 1 to 2, then "b" from 3 to 4, and `i` becomes 5, which ends
        // the loop.
        const std::size_t fine = std::min(assoluto.find('/', i), assoluto.size());
        const std::string parte = assoluto.substr(i, fine - i);
        i = fine + 1;
        if (parte.empty()) continue;
        if (parte == "." || parte == "..") {
            ::close(fd);
            errno = EINVAL;
            return -1;
        }
        int dentro = ::openat(fd, parte.c_str(), apertura);
        // Made by someone else in between: the open that follows still refuses a link.
        if (dentro < 0 && errno == ENOENT && crea && (::mkdirat(fd, parte.c_str(), modo) == 0 || errno == EEXIST))
            dentro = ::openat(fd, parte.c_str(), apertura);
        // Closing the parent may change errno, so the result of the open is kept and put back for
        // the caller.
        const int errore = errno;
        ::close(fd);
        fd = dentro;
        errno = errore;
    }
    return fd;
}

}  // namespace

int apriCartellaSenzaCollegamenti(const std::string& assoluto) { return scendi(assoluto, false, 0); }

bool collegamentoSullaVia(const std::string& assoluto) {
    // The last component is not examined: in "/a/b/c" the last slash is at 4, so only "a" and "b"
    // are looked at.
    const auto barra = assoluto.find_last_of('/');
    if (assoluto.empty() || assoluto[0] != '/' || barra == 0 || barra == std::string::npos) return false;
    int fd = ::open("/", apertura);
    for (std::size_t i = 1; fd >= 0 && i < barra;) {
        const std::size_t fine = std::min(assoluto.find('/', i), barra);
        const std::string parte = assoluto.substr(i, fine - i);
        i = fine + 1;
        if (parte.empty() || parte == ".") continue;
        const int dentro = ::openat(fd, parte.c_str(), apertura);
        if (dentro < 0) {
            // The walk stops here: the entry itself, not followed, says whether it is a link.
            struct stat st {};
            const bool collegamento = ::fstatat(fd, parte.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            ::close(fd);
            return collegamento;
        }
        ::close(fd);
        fd = dentro;
    }
    if (fd >= 0) ::close(fd);
    return false;
}

int creaCartelleSenzaCollegamenti(const std::string& assoluto, unsigned modo) { return scendi(assoluto, true, modo); }

}  // namespace velto
