/*
 * Works out battery health as a rounded percentage, or nothing when the reading cannot give one.
 */
#include "motore/Controlli/Batteria.h"

#include <algorithm>
#include <cmath>

namespace velto {

std::optional<SaluteBatteria> leggiBatteria(const std::optional<LetturaBatteria>& l) {
    if (!l || !l->piena || !l->progetto || *l->progetto < 1) return std::nullopt;
    // A full charge of 4150 against a design of 5000 gives 83.0, kept as 83.
    const double quota = static_cast<double>(*l->piena) / static_cast<double>(*l->progetto) * 100.0;
    // A new battery that holds more than its design reads 100.
    const int salute = static_cast<int>(std::min<long long>(std::llround(quota), 100));
    return SaluteBatteria{salute, std::max<std::int64_t>(l->cicli.value_or(0), 0)};
}

std::optional<SaluteBatteria> leggiBatteria() { return leggiBatteria(letturaBatteria()); }

}  // namespace velto
