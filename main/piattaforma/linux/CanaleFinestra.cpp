/*
 * A local socket through which one copy of Velto sends short messages to another copy of the same
 * user. The listener opens the socket inside a private folder, then takes one message per
 * connection; the sender connects, writes a name and an object on a line each, and closes. Both
 * ends ask the kernel for the other's user id before message data is read or sent.
 */
#include "piattaforma/CanaleFinestra.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "piattaforma/Descrittore.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Utente.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

// The limit for each wait, not for the whole message: a sender that keeps writing a little at a
// time starts it anew.
constexpr int attesaLetturaMs = 500;
constexpr std::size_t massimoRichiestaByte = 4096;

std::optional<sockaddr_un> indirizzo(const fs::path& percorso) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string p = percorso.string();
    // The path and its final zero must both fit: where sun_path has 108 bytes, 107 characters pass
    // and 108 are refused rather than cut.
    if (p.empty() || p.size() >= sizeof(a.sun_path)) return std::nullopt;
    std::memcpy(a.sun_path, p.c_str(), p.size() + 1);
    return a;
}

// The kernel records these credentials for the connection, so they do not depend on what the other
// side writes.
std::optional<ucred> credenziali(int fd) {
    ucred c{};
    socklen_t l = sizeof(c);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &l) != 0) return std::nullopt;
    return c;
}

bool stessoUtente(int fd) {
    const auto c = credenziali(fd);
    return c && c->uid == ::getuid();
}

// The folder of the socket must be a real folder of ours that nobody else can enter.
bool cartellaPrivata(const fs::path& cartella) {
    // An existing folder goes on to the checks below. Only the last level is created, so a missing
    // parent makes this fail.
    if (::mkdir(cartella.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat does not follow links, so a link in the folder's place fails the S_ISDIR test.
    if (::lstat(cartella.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// A name that could leave /tmp or hide in it makes no folder there.
bool nomeSemplice(const std::string& nome) {
    return !nome.empty() && nome != "." && nome != ".." && nome.find('/') == std::string::npos;
}

// Returns a connected descriptor that the caller must close, or -1.
int connetti(const fs::path& percorso) {
    const auto a = indirizzo(percorso);
    if (!a) return -1;
    Descrittore fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return -1;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*a), sizeof(*a)) != 0) return -1;
    return fd.rilascia();
}

bool scriviTutto(int fd, std::string_view dati) {
    while (!dati.empty()) {
        // With MSG_NOSIGNAL a peer that has gone gives an error here instead of a SIGPIPE that
        // could end the process. A short send goes round again with the rest.
        const ssize_t n = ::send(fd, dati.data(), dati.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dati.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Stops when the sender closes, stays silent too long or reaches the limit, and does not say
// which; the caller judges by the message's form. The limit is tested before each read, so 4095
// bytes can still grow by 512 to 4607.
std::string leggiFinoAllaFine(int fd) {
    std::string dati;
    char blocco[512];
    while (dati.size() < massimoRichiestaByte) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, attesaLetturaMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        const ssize_t n = ::recv(fd, blocco, sizeof(blocco), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dati.append(blocco, static_cast<std::size_t>(n));
    }
    return dati;
}

}  // namespace

// Without a runtime folder for the user, a private one under /tmp named after the login takes its
// place. An empty path means there is nowhere fit for the socket.
fs::path runtimeDelCanale(const fs::path& runtimeUtente) {
    if (!runtimeUtente.empty()) return runtimeUtente;
    const std::string utente = nomeAccesso();
    if (!nomeSemplice(utente)) return {};
    const fs::path ripiego = luoghi().diSistema("/tmp") / ("runtime-" + utente);
    return cartellaPrivata(ripiego) ? ripiego : fs::path();
}

fs::path percorsoCanaleFinestra(const fs::path& runtimeUtente) {
    if (runtimeUtente.empty()) return {};
    return runtimeUtente / "velto" / "finestra.sock";
}

// Returns the listening descriptor, owned by the caller, or -1 when the folder is not private,
// another copy answers, or a system call fails.
int apriAscoltoFinestra(const fs::path& percorso) {
    const auto a = indirizzo(percorso);
    if (!a || !cartellaPrivata(percorso.parent_path())) return -1;
    Descrittore fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return -1;
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*a), sizeof(*a)) != 0) {
        if (errno != EADDRINUSE) return -1;
        // A copy that still answers keeps its socket; a dead one's is only a file.
        if (const int vivo = connetti(percorso); vivo >= 0) {
            ::close(vivo);
            return -1;
        }
        // Only a socket is removed; another kind of file with this name stays and the call fails.
        struct stat st {};
        if (::lstat(percorso.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return -1;
        ::unlink(percorso.c_str());
        if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*a), sizeof(*a)) != 0) return -1;
    }
    ::chmod(percorso.c_str(), 0600);
    if (::listen(fd.get(), 8) != 0) return -1;
    return fd.rilascia();
}

std::optional<MessaggioCanale> accettaMessaggio(int ascolto) {
    // The listening socket does not block, so with no client waiting this returns nothing at once.
    Descrittore fd(::accept4(ascolto, nullptr, nullptr, SOCK_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    const auto c = credenziali(fd.get());
    if (!c || c->uid != ::getuid()) return std::nullopt;
    const std::string dati = leggiFinoAllaFine(fd.get());
    // "<name>\n<object>\n"
    const auto primo = dati.find('\n');
    if (primo == std::string::npos) return std::nullopt;
    const auto secondo = dati.find('\n', primo + 1);
    // The second line feed must be the last byte: "a\nb\n" has line feeds at 1 and 3 and a length
    // of 4, so it passes. A message cut short or with an extra line is refused.
    if (secondo == std::string::npos || secondo + 1 != dati.size()) return std::nullopt;
    return MessaggioCanale{dati.substr(0, primo), dati.substr(primo + 1, secondo - primo - 1), c->pid};
}

// The message is already taken from the socket when its name is compared, so one with another name
// is dropped.
std::optional<std::string> accettaRichiestaFinestra(int ascolto) {
    auto m = accettaMessaggio(ascolto);
    if (!m || m->nome != nomeRichiestaFinestra) return std::nullopt;
    return std::move(m->oggetto);
}

// A line feed inside the name or the object would add a line, and the receiver would refuse the
// message. True means the bytes were sent, not that the other copy accepted them.
bool mandaMessaggio(const fs::path& percorso, std::string_view nome, std::string_view oggetto) {
    Descrittore fd(connetti(percorso));
    if (fd.get() < 0 || !stessoUtente(fd.get())) return false;
    std::string messaggio(nome);
    messaggio += '\n';
    messaggio += oggetto;
    messaggio += '\n';
    return scriviTutto(fd.get(), messaggio);
}

bool mandaRichiestaFinestra(const fs::path& percorso, std::string_view oggetto) {
    return mandaMessaggio(percorso, nomeRichiestaFinestra, oggetto);
}

}  // namespace velto
