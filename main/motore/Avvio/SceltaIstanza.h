#pragma once
// The single-instance rule as a choice among the running copies: the copy that
// launched first stays; with equal launch times the lower process number stays.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "piattaforma/Istanze.h"

namespace velto {

struct QuestaCopia {
    std::int32_t pid = 0;
    std::uint64_t avvio = 0;
    std::filesystem::path installato;           // the only path the rule applies to
    std::optional<std::int32_t> daIgnorare;     // the old copy of a hand-over
};

// The first copy, in the given order, that this copy must leave to: another
// process, readable and not a zombie, running the installed executable, launched
// before this one (or at the same tick with a lower number).
std::optional<CopiaInCorso> copiaChePrecede(const QuestaCopia& io, const std::vector<CopiaInCorso>& copie);

}  // namespace velto
