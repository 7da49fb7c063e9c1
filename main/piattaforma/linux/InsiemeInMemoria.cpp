/*
 * Keeps bytes in anonymous memory files that are filled once and then sealed, after which neither
 * content nor size can change. insiemeSigillatoCon creates, writes and seals in that order;
 * contenutoSigillato reads back only what carries the full set of seals.
 */
#include "piattaforma/InsiemeInMemoria.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velto {
namespace {

// F_SEAL_SEAL closes the set itself: no seal can be added afterwards.
constexpr int sigilliPieni = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

}  // namespace

Descrittore creaInsiemeDaRiempire() { return Descrittore(::memfd_create("velto-regole", MFD_CLOEXEC | MFD_ALLOW_SEALING)); }

// The kernel refuses the write seal while a writable shared mapping exists, so whoever filled the
// memory through one must unmap it first.
bool sigillaInsieme(int descrittore) {
    if (::fcntl(descrittore, F_ADD_SEALS, sigilliPieni) != 0) return false;
    return insiemeSigillato(descrittore);
}

bool insiemeSigillato(int descrittore) {
    const int sigilli = ::fcntl(descrittore, F_GET_SEALS);
    return sigilli >= 0 && (sigilli & sigilliPieni) == sigilliPieni;
}

// Still fillable means no seal against writing or growing, and a descriptor open for both reading
// and writing.
bool insiemeDaRiempire(int descrittore) {
    const int sigilli = ::fcntl(descrittore, F_GET_SEALS);
    const int modo = ::fcntl(descrittore, F_GETFL);
    return sigilli >= 0 && (sigilli & (F_SEAL_WRITE | F_SEAL_GROW)) == 0 && modo >= 0 && (modo & O_ACCMODE) == O_RDWR;
}

std::optional<std::uint64_t> byteDellInsieme(int descrittore) {
    struct stat st {};
    if (::fstat(descrittore, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

Descrittore insiemeSigillatoCon(std::string_view byte) {
    Descrittore fd = creaInsiemeDaRiempire();
    if (!fd.valido()) return fd;
    for (off_t da = 0; !byte.empty();) {
        // pwrite may take only part of the bytes, so the loop goes on from there; it leaves the
        // descriptor's own position at the start.
        const ssize_t n = ::pwrite(fd.get(), byte.data(), byte.size(), da);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Descrittore();
        byte.remove_prefix(static_cast<std::size_t>(n));
        da += n;
    }
    if (!sigillaInsieme(fd.get())) return Descrittore();
    return fd;
}

std::optional<std::string> contenutoSigillato(int descrittore, std::size_t massimoByte) {
    // Seals come first: once they hold, the size read next cannot change before the reading ends.
    if (!insiemeSigillato(descrittore)) return std::nullopt;
    const auto byte = byteDellInsieme(descrittore);
    if (!byte || *byte > massimoByte) return std::nullopt;
    std::string contenuto(static_cast<std::size_t>(*byte), '\0');
    for (std::size_t letti = 0; letti < contenuto.size();) {
        const ssize_t n = ::pread(descrittore, contenuto.data() + letti, contenuto.size() - letti, static_cast<off_t>(letti));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        letti += static_cast<std::size_t>(n);
    }
    return contenuto;
}

}  // namespace velto
