#pragma once
// A client of the helper for tests: a listening socket to hand over, and one
// call per connection as the app makes it.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "piattaforma/ProtocolloAiutante.h"
#include "piattaforma/TramaAiutante.h"

namespace velto::prova {

inline sockaddr_un indirizzoDi(const std::filesystem::path& percorso) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, percorso.c_str(), sizeof a.sun_path - 1);
    return a;
}

// A listening Unix socket at the path (close-on-exec), or -1.
inline int presaInAscolto(const std::filesystem::path& percorso) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = indirizzoDi(percorso);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

inline int collegati(const std::filesystem::path& percorso) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = indirizzoDi(percorso);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

struct EsitoChiamata {
    EsitoLettura lettura = EsitoLettura::errore;
    std::optional<RispostaAiutante> risposta;
};

// Sends raw bytes on a new connection and reads what comes back.
inline LetturaTrama mandaByte(const std::filesystem::path& presa, const std::string& byte,
                              std::chrono::milliseconds attesa = std::chrono::seconds(60)) {
    const int fd = collegati(presa);
    if (fd < 0) return {};
    std::size_t mandati = 0;
    while (mandati < byte.size()) {
        const ssize_t n = send(fd, byte.data() + mandati, byte.size() - mandati, MSG_NOSIGNAL);
        if (n <= 0) break;
        mandati += static_cast<std::size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    LetturaTrama l = leggiTrama(fd, attesa);
    close(fd);
    return l;
}

inline EsitoChiamata chiama(const std::filesystem::path& presa, const RichiestaAiutante& richiesta,
                            std::chrono::milliseconds attesa = std::chrono::seconds(60)) {
    EsitoChiamata e;
    const LetturaTrama l = mandaByte(presa, *codificaTrama(richiestaInJson(richiesta)), attesa);
    e.lettura = l.esito;
    if (l.esito == EsitoLettura::letta) e.risposta = rispostaDaJson(richiesta.metodo, l.valore);
    return e;
}

inline RichiestaAiutante richiesta(MetodoAiutante metodo, std::string testo = {}, std::int64_t indice = 0) {
    RichiestaAiutante r;
    r.metodo = metodo;
    r.testo = std::move(testo);
    r.indice = indice;
    return r;
}

}  // namespace velto::prova
