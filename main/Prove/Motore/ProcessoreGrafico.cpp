/*
 * Finds the graphics load by collecting the numbered card folders under sys, sorting them, and
 * returning the first readable figure that parses as 0 to 100. A card that gives no usable figure
 * is passed over, so the result is empty only after the last one.
 */
#include "Prove/Motore/ProcessoreGrafico.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "piattaforma/LetturaFile.h"

namespace velto {
namespace {

constexpr std::size_t limiteFiguraByte = 64;

// "card0" → 0; connectors ("card0-HDMI-A-1") and render nodes are not cards.
std::optional<unsigned> numeroScheda(const std::string& nome) {
    // A bare "card" has no digits to parse and is refused here.
    if (!nome.starts_with("card") || nome.size() == 4) return std::nullopt;
    unsigned n = 0;
    const auto [fine, errore] = std::from_chars(nome.data() + 4, nome.data() + nome.size(), n);
    // The digits must run to the end of the name: "card0-HDMI-A-1" stops at the dash and is
    // refused.
    if (errore != std::errc() || fine != nome.data() + nome.size()) return std::nullopt;
    return n;
}

std::optional<double> percentuale(const std::string& testo) {
    unsigned n = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    // Text after the digits is accepted, so "37" followed by a line feed gives 37, while 101 is
    // refused.
    if (errore != std::errc() || fine == testo.data() || n > 100) return std::nullopt;
    return static_cast<double>(n);
}

}  // namespace

std::optional<double> usoProcessoreGrafico(const std::filesystem::path& sys) {
    std::vector<std::pair<unsigned, std::filesystem::path>> schede;
    std::error_code e;
    for (const auto& voce : std::filesystem::directory_iterator(sys / "class/drm", e))
        if (const auto n = numeroScheda(voce.path().filename().string())) schede.emplace_back(*n, voce.path());
    // Directory order is unspecified; comparing numbers puts card2 before card10.
    std::sort(schede.begin(), schede.end());
    for (const auto& [n, cartella] : schede) {
        const auto testo = leggiFileRegolare((cartella / "device/gpu_busy_percent").string(), limiteFiguraByte);
        if (!testo) continue;
        if (const auto p = percentuale(*testo)) return p;
    }
    return std::nullopt;
}

}  // namespace velto
