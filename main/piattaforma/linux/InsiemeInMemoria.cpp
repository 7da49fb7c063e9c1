#include "piattaforma/InsiemeInMemoria.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace velto {
namespace {

constexpr int sigilliPieni = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

}  // namespace

Descrittore creaInsiemeDaRiempire() { return Descrittore(::memfd_create("velto-regole", MFD_CLOEXEC | MFD_ALLOW_SEALING)); }

bool sigillaInsieme(int descrittore) {
    if (::fcntl(descrittore, F_ADD_SEALS, sigilliPieni) != 0) return false;
    return insiemeSigillato(descrittore);
}

bool insiemeSigillato(int descrittore) {
    const int sigilli = ::fcntl(descrittore, F_GET_SEALS);
    return sigilli >= 0 && (sigilli & sigilliPieni) == sigilliPieni;
}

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

}  // namespace velto
