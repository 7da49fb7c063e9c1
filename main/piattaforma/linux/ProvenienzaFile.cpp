#include "piattaforma/ProvenienzaFile.h"

#include <sys/xattr.h>

#include <array>

namespace velto {
namespace {

// An attribute's value as text; nothing when it is absent or unreadable.
std::optional<std::string> attributo(const std::string& percorso, const char* nome) {
    std::array<char, 8192> valore{};
    const ssize_t n = ::lgetxattr(percorso.c_str(), nome, valore.data(), valore.size());
    if (n <= 0) return std::nullopt;
    return std::string(valore.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::vector<std::string> indirizziDiProvenienza(const std::string& percorso) {
    std::vector<std::string> indirizzi;
    for (const char* nome : {"user.xdg.origin.url", "user.xdg.referrer.url"})
        if (auto v = attributo(percorso, nome)) indirizzi.push_back(std::move(*v));
    return indirizzi;
}

// Linux browsers mark no download for a later check at first opening.
std::optional<std::int64_t> segnoDiQuarantena(const std::string&) { return std::nullopt; }

}  // namespace velto
