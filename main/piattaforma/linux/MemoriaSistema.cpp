#include "piattaforma/MemoriaSistema.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace velto {

namespace {

// "MemTotal:  16318200 kB" → bytes; nothing when the line is missing or garbled.
std::optional<std::uint64_t> kibibyteDi(const std::string& testo, const std::string& chiave) {
    std::istringstream in(testo);
    std::string riga;
    while (std::getline(in, riga)) {
        if (!riga.starts_with(chiave + ":")) continue;
        std::istringstream r(riga.substr(chiave.size() + 1));
        unsigned long long kb = 0;
        std::string unita;
        if (!(r >> kb >> unita) || unita != "kB" || kb > (UINT64_MAX >> 10)) return std::nullopt;
        return static_cast<std::uint64_t>(kb) << 10;
    }
    return std::nullopt;
}

}  // namespace

MemoriaSistema memoriaDiSistema(const std::filesystem::path& radice) {
    std::ifstream f(radice / "proc/meminfo");
    std::ostringstream s;
    s << f.rdbuf();
    const auto totale = kibibyteDi(s.str(), "MemTotal");
    const auto disponibile = kibibyteDi(s.str(), "MemAvailable");
    if (!totale) return {};
    MemoriaSistema m;
    m.totale = *totale;
    m.usata = disponibile && *disponibile <= *totale ? *totale - *disponibile : 0;
    return m;
}

MemoriaSistema memoriaDiSistema() { return memoriaDiSistema("/"); }

}  // namespace velto
