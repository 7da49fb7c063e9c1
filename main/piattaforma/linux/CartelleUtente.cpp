/*
 * Gives the user's temporary and cache folders with symbolic links resolved where the system can
 * resolve them. The temporary one comes from TMPDIR and must pass the checks on owner and
 * permissions, or the caller gets nothing.
 */
#include "piattaforma/CartelleUtente.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

std::string risolta(std::string cartella) {
    char vera[PATH_MAX];
    if (realpath(cartella.c_str(), vera)) cartella = vera;
    if (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    return cartella;
}

bool temporaneaDellUtente(const std::string& cartella) {
    struct stat st {};
    if (lstat(cartella.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != geteuid() || (st.st_mode & S_IWOTH)) return false;
    // `cartella` arrives already resolved, so the runtime folder is resolved too before the two
    // texts are compared: TMPDIR pointing there is refused.
    const auto& runtime = luoghi().runtimeUtente;
    char vera[PATH_MAX];
    return runtime.empty() || !realpath(runtime.c_str(), vera) || cartella != vera;
}

}  // namespace

std::optional<std::string> cartellaTemporaneaUtente() {
    const char* tmp = std::getenv("TMPDIR");
    if (!tmp || !*tmp) return std::nullopt;
    std::string cartella = risolta(tmp);
    if (!temporaneaDellUtente(cartella)) return std::nullopt;
    return cartella;
}

std::string cartellaCacheUtente() { return risolta(luoghi().cartellaCache().string()); }

}  // namespace velto
