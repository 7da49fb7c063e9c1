#pragma once
// The panel's quick clean: deletes the safe junk the search offered, for good,
// and writes its section of the cleaning log.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "motore/Monitor/SpazzaturaSicura.h"

namespace velto {

struct EsitoPulizia {
    std::int64_t liberati = 0;   // dopo − prima, never below 0
    std::int64_t prima = 0;      // free bytes of the home's volume before the first deletion
    std::int64_t dopo = 0;       // and after the last one
    std::vector<std::string> saltate;   // one line per path that could not be deleted
    bool operator==(const EsitoPulizia&) const = default;
};

// Every path is checked again right before its removal, on its real parent
// opened without following links: a path refused by the off-limits test,
// turned into a link or gone meanwhile is passed over without a word.
EsitoPulizia eseguiPuliziaRapida(const std::vector<VocePulizia>& voci);

// Appends the quick clean's section; a log that cannot be written loses it.
void scriviRegistroPuliziaRapida(const std::vector<std::pair<VocePulizia, int>>& voci,
                                 const std::vector<std::string>& saltate, std::int64_t prima, std::int64_t dopo);

}  // namespace velto
