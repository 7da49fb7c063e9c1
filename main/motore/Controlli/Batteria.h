#pragma once
// The check's battery probe: how much of its design capacity the battery
// still holds, and its charge cycles.
#include <cstdint>
#include <optional>

#include "piattaforma/Batteria.h"

namespace velto {

struct SaluteBatteria {
    int salute = 0;          // percent of the design capacity, at most 100
    std::int64_t cicli = 0;
    bool operator==(const SaluteBatteria&) const = default;
};

// Nothing without a battery, without a full-charge capacity, or with a design
// capacity absent or below 1.
std::optional<SaluteBatteria> leggiBatteria(const std::optional<LetturaBatteria>& lettura);
std::optional<SaluteBatteria> leggiBatteria();

}  // namespace velto
