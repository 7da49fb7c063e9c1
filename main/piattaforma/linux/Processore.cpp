/*
 * Reads per-core processor time counters from proc/stat under a given root and counts the cores
 * online. leggiTicchi keeps the lines of single cores and parses each into a TicchiCore, in file
 * order. An unreadable file or one malformed core line gives an empty result.
 */
#include "piattaforma/Processore.h"

#include <unistd.h>

#include <charconv>
#include <optional>
#include <sstream>
#include <string>

#include "piattaforma/LetturaFile.h"

namespace velto {

namespace {

constexpr std::size_t limiteStatByte = 4 * 1024 * 1024;

// The whole word must be digits that fit 64 bits: "12x", "-1" and an empty word are refused.
std::optional<std::uint64_t> numero(const std::string& parola) {
    std::uint64_t n = 0;
    const auto [fine, errore] = std::from_chars(parola.data(), parola.data() + parola.size(), n);
    if (errore != std::errc{} || fine != parola.data() + parola.size()) return std::nullopt;
    return n;
}

// "cpu3 user nice system idle ..." → the four counters, cut to 32 bits.
std::optional<TicchiCore> ticchiDellaRiga(const std::string& riga) {
    std::istringstream in(riga);
    std::string nome, u, n, s, i;
    if (!(in >> nome >> u >> n >> s >> i)) return std::nullopt;
    const auto utente = numero(u), nice = numero(n), sistema = numero(s), riposo = numero(i);
    if (!utente || !nice || !sistema || !riposo) return std::nullopt;
    // The file lists nice before system, but the struct takes system first. The cut keeps the low
    // 32 bits, so 4294967301 becomes 5; unsigned differences between readings survive one wrap.
    return TicchiCore{static_cast<std::uint32_t>(*utente), static_cast<std::uint32_t>(*sistema),
                      static_cast<std::uint32_t>(*nice), static_cast<std::uint32_t>(*riposo)};
}

// The digit excludes the "cpu " line that sums all cores.
bool rigaDiUnCore(const std::string& riga) {
    return riga.size() > 3 && riga.starts_with("cpu") && riga[3] >= '0' && riga[3] <= '9';
}

}  // namespace

std::vector<TicchiCore> leggiTicchi(const std::filesystem::path& radice) {
    // "proc/stat" has no leading slash, because appending an absolute path would discard `radice`.
    const auto testo = leggiFileRegolare((radice / "proc/stat").string(), limiteStatByte);
    if (!testo) return {};
    std::vector<TicchiCore> core;
    std::istringstream in(*testo);
    std::string riga;
    while (std::getline(in, riga)) {
        if (!rigaDiUnCore(riga)) continue;
        const auto t = ticchiDellaRiga(riga);
        if (!t) return {};   // half a reading would look like a change in the number of cores
        core.push_back(*t);
    }
    return core;
}

std::vector<TicchiCore> leggiTicchi() { return leggiTicchi("/"); }

int coreAttivi() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; answering 1 keeps the count usable as a divisor.
    return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace velto
