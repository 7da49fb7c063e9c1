#include "piattaforma/MemoriaSistema.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "piattaforma/LetturaFile.h"

namespace velto {

namespace {

// Pressure stall figures mapped to the monitor's levels. Critical: in the last
// ten seconds every runnable task stalled on memory at least 10 % of the time
// ("full"). Warning: some task stalled at least 10 % of the time ("some").
constexpr double sogliaCriticaFullPercento = 10.0;
constexpr double sogliaAttenzioneSomePercento = 10.0;
constexpr int pressioneNormale = 1, pressioneAttenzione = 2, pressioneCritica = 4;
constexpr std::size_t limitePsiByte = 4096;

// "some avg10=1.25 avg60=..." → 1.25 for the line that starts with `tipo`.
std::optional<double> media10(const std::string& psi, const std::string& tipo) {
    std::istringstream in(psi);
    std::string riga;
    while (std::getline(in, riga)) {
        if (!riga.starts_with(tipo + " ")) continue;
        const auto at = riga.find(" avg10=");
        if (at == std::string::npos) return std::nullopt;
        const char* inizio = riga.c_str() + at + 7;
        char* fine = nullptr;
        const double v = std::strtod(inizio, &fine);
        if (fine == inizio || !(v >= 0.0 && v <= 100.0)) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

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

int livelloPressione(const std::string& psi) {
    const auto some = media10(psi, "some");
    if (!some) return pressioneNormale;
    const auto full = media10(psi, "full");
    if (full && *full >= sogliaCriticaFullPercento) return pressioneCritica;
    return *some >= sogliaAttenzioneSomePercento ? pressioneAttenzione : pressioneNormale;
}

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
    const auto voce = [&](const char* chiave) { return kibibyteDi(s.str(), chiave).value_or(0); };
    m.cache = voce("Cached") + voce("Buffers") + voce("SReclaimable");
    const auto swapTotale = voce("SwapTotal"), swapLibero = voce("SwapFree");
    m.swap = swapLibero <= swapTotale ? swapTotale - swapLibero : 0;
    m.swapTotale = swapTotale;
    if (const auto psi = leggiFileRegolare((radice / "proc/pressure/memory").string(), limitePsiByte))
        m.pressione = livelloPressione(*psi);
    return m;
}

MemoriaSistema memoriaDiSistema() { return memoriaDiSistema("/"); }

}  // namespace velto
