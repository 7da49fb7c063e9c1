/*
 * Reads regular files only, checking the type on the open descriptor so that the answer concerns
 * the very file being read. leggiFileRegolare returns the whole file or nothing, leggiAPezzi hands
 * it over block by block, and leggiInizioFileRegolare uses the latter to keep just the beginning.
 */
#include "piattaforma/LetturaFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace velto {

std::optional<std::string> leggiFileRegolare(const std::string& percorso, std::size_t limiteByte,
                                             Collegamenti collegamenti) {
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer, before fstat can turn it
    // away.
    int opzioni = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (collegamenti == Collegamenti::rifiuta) opzioni |= O_NOFOLLOW;
    const int fd = ::open(percorso.c_str(), opzioni);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> letto;
    struct stat st {};
    // A file of exactly the limit passes; a larger one is refused before any reading.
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

// True means the file was opened and is regular, not that it was read to the end: the callback may
// stop it, and a read error ends it as well. The block is reused, so each view holds only during
// its call.
bool leggiAPezzi(const std::string& percorso, std::size_t bloccoByte,
                 const std::function<bool(std::string_view)>& pezzo, Collegamenti collegamenti) {
    int opzioni = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (collegamenti == Collegamenti::rifiuta) opzioni |= O_NOFOLLOW;
    const int fd = ::open(percorso.c_str(), opzioni);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // With an empty block, read would return 0 and look like the end of the file.
    std::vector<char> blocco(bloccoByte > 0 ? bloccoByte : 1);
    for (;;) {
        const ssize_t n = ::read(fd, blocco.data(), blocco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !pezzo(std::string_view(blocco.data(), static_cast<std::size_t>(n)))) break;
    }
    ::close(fd);
    return true;
}

std::optional<std::string> leggiInizioFileRegolare(const std::string& percorso, std::size_t massimoByte) {
    std::string letto;
    const bool aperto = leggiAPezzi(percorso, std::min<std::size_t>(massimoByte, 64 * 1024), [&](std::string_view pezzo) {
        // The last piece is cut to what is left: for 100000 bytes, 65536 from the first block and
        // 34464 from the second.
        letto.append(pezzo.substr(0, massimoByte - letto.size()));
        return letto.size() < massimoByte;
    });
    if (!aperto) return std::nullopt;
    return letto;
}

}  // namespace velto
