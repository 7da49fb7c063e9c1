/*
 * Sends a text to a descriptor, resuming after partial writes and signals.
 */
#include "motore/Sistema/Uscita.h"

#include <unistd.h>

#include <cerrno>

namespace velto {

bool scriviTutto(int fd, std::string_view testo) {
    while (!testo.empty()) {
        const ssize_t n = write(fd, testo.data(), testo.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written also ends it, since retrying could loop forever.
        if (n <= 0) return false;
        testo.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace velto
