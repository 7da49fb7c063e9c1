/*
 * Converts scan modes to their words and back through one table, so the two directions cannot
 * disagree.
 */
#include "motore/Antivirus/ModoAntivirus.h"

#include <array>
#include <utility>

namespace velto {
namespace {
constexpr std::array<std::pair<ModoAntivirus, std::string_view>, 4> parole{{
    {ModoAntivirus::arrivi, "arrivi"},
    {ModoAntivirus::veloce, "veloce"},
    {ModoAntivirus::profonda, "profonda"},
    {ModoAntivirus::totale, "totale"},
}};
}  // namespace

std::string_view testoModo(ModoAntivirus modo) {
    for (const auto& [m, t] : parole)
        if (m == modo) return t;
    // Reached only by a value with no row in the table, so a new mode needs its row there or it is
    // sent as "veloce".
    return "veloce";
}

std::optional<ModoAntivirus> modoDaTesto(std::string_view testo) {
    for (const auto& [m, t] : parole)
        if (t == testo) return m;
    return std::nullopt;
}

ModoAntivirus modoOVeloce(std::string_view testo) { return modoDaTesto(testo).value_or(ModoAntivirus::veloce); }

}  // namespace velto
