/*
 * Derives one thermal state by comparing temperatures with their limits, first from the sysfs
 * thermal zones and then from the sensor list. Both sources feed the same optional, which moves
 * only towards a more severe state, so the order of zones and sensors does not change the result.
 * It stays empty when no temperature could be set against a usable limit, which keeps "unknown"
 * apart from nominal.
 */
#include "piattaforma/StatoTermico.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/SensoriTemperatura.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

constexpr std::size_t limiteLetturaByte = 64;
constexpr int tripMassimi = 32;

// A whole number in a sysfs file (millidegrees), trailing line feed allowed.
std::optional<long long> intero(const fs::path& file) {
    const auto testo = leggiFileRegolare(file.string(), limiteLetturaByte, Collegamenti::segui);
    if (!testo) return std::nullopt;
    std::string_view t = *testo;
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.remove_suffix(1);
    long long v = 0;
    const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character it cannot use, so the end is compared too: "45000x"
    // is refused, not read as 45000.
    if (errore != std::errc() || fine != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}

std::string testo(const fs::path& file) {
    auto t = leggiFileRegolare(file.string(), limiteLetturaByte, Collegamenti::segui).value_or("");
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    return t;
}

void peggiora(std::optional<StatoTermico>& stato, StatoTermico s) {
    // Relies on the enum's numeric values growing with severity. The first call stores even
    // nominale, which records that a limit was found.
    if (!stato || static_cast<int>(s) > static_cast<int>(*stato)) stato = s;
}

void leggiZona(const fs::path& zona, std::optional<StatoTermico>& stato) {
    const auto temperatura = intero(zona / "temp");
    if (!temperatura) return;
    for (int i = 0; i < tripMassimi; ++i) {
        const std::string base = "trip_point_" + std::to_string(i);
        const auto soglia = intero(zona / (base + "_temp"));
        // Trip points are taken as numbered from 0 without gaps: the first unreadable one ends the
        // zone, while an unset one is only skipped.
        if (!soglia) break;
        const std::string tipo = testo(zona / (base + "_type"));
        if (*soglia <= 0) continue;   // an unset trip point
        const bool superata = *temperatura >= *soglia;
        // Other types, such as "active", add nothing, so a zone with only those leaves the state
        // as it was.
        if (tipo == "critical" || tipo == "hot") peggiora(stato, superata ? StatoTermico::critico : StatoTermico::nominale);
        else if (tipo == "passive") peggiora(stato, superata ? StatoTermico::serio : StatoTermico::nominale);
    }
}

}  // namespace

std::optional<StatoTermico> statoTermico(const fs::path& sys) {
    std::optional<StatoTermico> stato;
    std::error_code ec;
    for (const auto& voce : fs::directory_iterator(sys / "class/thermal", ec))
        if (voce.path().filename().string().starts_with("thermal_zone")) leggiZona(voce.path(), stato);
    for (const auto& s : sensoriTemperatura(sys)) {
        // A sensor is judged against both limits: 90 degrees with massima 80 and critica 100 gives
        // nominale here, then serio below.
        if (s.critica && *s.critica > 0) peggiora(stato, s.gradi >= *s.critica ? StatoTermico::critico : StatoTermico::nominale);
        if (s.massima && *s.massima > 0) peggiora(stato, s.gradi >= *s.massima ? StatoTermico::serio : StatoTermico::nominale);
    }
    return stato;
}

}  // namespace velto
