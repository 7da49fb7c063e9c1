#pragma once
// A confirmed cleaning plan: the steps the confirmation showed, the skipped
// ones included, so the run and the log say why each was left alone.
#include <vector>

#include "motore/Pulizia/PassoPulizia.h"

namespace velto {

struct ProvaPulizia {
    std::vector<PassoPulizia> passi;
    bool operator==(const ProvaPulizia&) const = default;
};

}  // namespace velto
