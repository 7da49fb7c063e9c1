#include "piattaforma/LetturaFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velto {

std::optional<std::string> leggiFileRegolare(const std::string& percorso, std::size_t limiteByte,
                                             Collegamenti collegamenti) {
    int opzioni = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (collegamenti == Collegamenti::rifiuta) opzioni |= O_NOFOLLOW;
    const int fd = ::open(percorso.c_str(), opzioni);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> letto;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= limiteByte) {
        std::string byte;
        char blocco[65536];
        bool riuscita = true;
        for (;;) {
            const ssize_t n = ::read(fd, blocco, sizeof blocco);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                riuscita = false;
                break;
            }
            if (n == 0) break;
            byte.append(blocco, static_cast<std::size_t>(n));
            // A file that grows while read is held to the same limit.
            if (byte.size() > limiteByte) {
                riuscita = false;
                break;
            }
        }
        if (riuscita) letto = std::move(byte);
    }
    ::close(fd);
    return letto;
}

std::optional<std::string> leggiInizioFileRegolare(const std::string& percorso, std::size_t massimoByte) {
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> letto;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string byte(massimoByte, '\0');
        std::size_t pieni = 0;
        bool riuscita = true;
        while (pieni < massimoByte) {
            const ssize_t n = ::read(fd, byte.data() + pieni, massimoByte - pieni);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) riuscita = false;
            if (n <= 0) break;
            pieni += static_cast<std::size_t>(n);
        }
        byte.resize(pieni);
        if (riuscita) letto = std::move(byte);
    }
    ::close(fd);
    return letto;
}

}  // namespace velto
