/*
 * Connects to local Unix sockets and checks who is behind them. collegaPresaFidata() wants a given
 * owner both for the socket file and for the process that answers, and gives up at a deadline.
 * presaRisponde() just tests whether something accepts a connection and checks no owner.
 */
#include "piattaforma/PresaLocale.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace velto {
namespace {

using Tempo = std::chrono::steady_clock;

int restanteMs(Tempo::time_point scadenza) {
    const auto r = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - Tempo::now());
    // A deadline already past gives 0, so poll() looks once without waiting; a negative number
    // would make it wait forever.
    return r.count() > 0 ? static_cast<int>(r.count()) : 0;
}

bool presaDi(const std::filesystem::path& percorso, std::uint32_t proprietario) {
    struct stat st {};
    // lstat() does not follow links, so a symbolic link to a socket is refused.
    return ::lstat(percorso.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == proprietario;
}

bool pariDi(int fd, std::uint32_t proprietario) {
    struct ucred cred {};
    socklen_t lunghezza = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &lunghezza) == 0 && cred.uid == proprietario;
}

bool collega(int fd, const std::filesystem::path& percorso, Tempo::time_point scadenza) {
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const std::string p = percorso.string();
    // The path must leave room for its closing NUL, which the copy below includes.
    if (p.empty() || p.size() >= sizeof indirizzo.sun_path) return false;
    std::memcpy(indirizzo.sun_path, p.c_str(), p.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) == 0) return true;
    if (errno != EINPROGRESS && errno != EAGAIN && errno != EINTR) return false;
    for (;;) {
        pollfd pfd{fd, POLLOUT, 0};
        // The time left is worked out again at each turn, so interruptions by signals do not
        // extend the deadline.
        const int pronti = ::poll(&pfd, 1, restanteMs(scadenza));
        if (pronti < 0 && errno == EINTR) continue;
        if (pronti <= 0) return false;
        int errore = 0;
        socklen_t l = sizeof errore;
        // poll() reports a refused connection as ready too; the outcome is in SO_ERROR.
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &errore, &l) == 0 && errore == 0;
    }
}

}  // namespace

std::optional<Descrittore> collegaPresaFidata(const std::filesystem::path& presa, std::uint32_t proprietario,
                                              Tempo::time_point scadenza) {
    if (!presaDi(presa, proprietario)) return std::nullopt;
    Descrittore fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // The peer is checked after connecting because the file at that path may have been replaced
    // since presaDi() looked at it. The descriptor handed back is still non-blocking.
    if (!fd.valido() || !collega(fd.get(), presa, scadenza) || !pariDi(fd.get(), proprietario)) return std::nullopt;
    return fd;
}

bool presaRisponde(const std::string& nome, bool astratta) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // An abstract name begins with a NUL byte, already there from the zeroed address, so the name
    // is copied one place further on.
    const std::size_t inizio = astratta ? 1 : 0;
    if (nome.size() + inizio >= sizeof(a.sun_path)) return false;
    std::memcpy(a.sun_path + inizio, nome.data(), nome.size());
    const Descrittore fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valido()) return false;
    // In an abstract name each byte within the length counts, so the length stops at its last
    // character; a path counts its closing NUL instead. For "abc" both come to 2 + 4 = 6.
    const auto lunghezza =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + inizio + nome.size() + (astratta ? 0 : 1));
    return ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&a), lunghezza) == 0;
}

}  // namespace velto

namespace velto {

// The peer reads end of file once it has taken what was sent, while its answer can still be
// received here.
void chiudiLatoScrittura(int presa) { ::shutdown(presa, SHUT_WR); }

}  // namespace velto
