/*
 * Reads the wear figures of the computer's battery from the power supply folder under the given
 * sys path: full capacity, design capacity and charge cycles. Each figure is optional by itself,
 * so a battery that reports only some of them still gives a reading.
 */
#include "piattaforma/Batteria.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "piattaforma/LetturaFile.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

constexpr std::size_t limiteLetturaByte = 64;

std::string riga(const fs::path& file) {
    auto t = leggiFileRegolare(file.string(), limiteLetturaByte, Collegamenti::segui).value_or("");
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    return t;
}

// The whole text must be a number that fits T: "4500" gives 4500, while "45x", an empty file, or a
// minus sign for an unsigned T gives nothing.
template <class T>
std::optional<T> numero(const fs::path& file) {
    const std::string t = riga(file);
    T v{};
    const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || errore != std::errc() || fine != t.data() + t.size()) return std::nullopt;
    return v;
}

// Energy when the battery reports it, else charge: the two of a pair share a unit.
std::pair<std::optional<std::uint64_t>, std::optional<std::uint64_t>> capacita(const fs::path& b) {
    if (auto piena = numero<std::uint64_t>(b / "energy_full"))
        return {piena, numero<std::uint64_t>(b / "energy_full_design")};
    return {numero<std::uint64_t>(b / "charge_full"), numero<std::uint64_t>(b / "charge_full_design")};
}

}  // namespace

std::optional<LetturaBatteria> letturaBatteria(const fs::path& sys) {
    std::vector<fs::path> alimentatori;
    std::error_code ec;
    for (const auto& voce : fs::directory_iterator(sys / "class/power_supply", ec)) alimentatori.push_back(voce.path());
    // Directory order is not fixed; sorting makes the first battery by name the one chosen each
    // time.
    std::sort(alimentatori.begin(), alimentatori.end());
    for (const auto& b : alimentatori) {
        // Scope "Device" marks the battery of a peripheral, such as a wireless mouse, not the one
        // that powers the computer.
        if (riga(b / "type") != "Battery" || riga(b / "scope") == "Device") continue;
        LetturaBatteria l;
        std::tie(l.piena, l.progetto) = capacita(b);
        l.cicli = numero<std::int64_t>(b / "cycle_count");
        return l;
    }
    return std::nullopt;
}

}  // namespace velto
