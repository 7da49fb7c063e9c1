#pragma once
// The check's health reading of the machine: swap, heat, the disk's own
// verdict, the crash reports and the search index, each with the quiet
// fallback its rows rely on.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "motore/Controlli/RapportiCrash.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/StatoTermico.h"

namespace velto {

struct Salute {
    struct Lettura {
        std::uint64_t swapUsato = 0;     // bytes; 0 when unreadable
        std::uint64_t swapTotale = 0;
        std::optional<double> gradi;     // hottest die, °C
        int termico = 0;                 // 0 nominal, 1 fair, 2 serious, 3 critical; termicoIgnoto unread
        std::optional<bool> discoSano;   // the disk's own health verdict; absent when unknown
        std::vector<Orologio::Istante> panic;
        std::vector<std::pair<std::string, int>> crash;
        int crashApple = 0;
    };
    static Lettura leggi();
};

// The thermal state as the check counts it; `termicoIgnoto` when there is
// nothing to read (no thermal zone), which is never "nominal".
inline constexpr int termicoIgnoto = -1;
int termicoGrezzo(std::optional<StatoTermico> stato);

// The disk's verdict from smartctl's JSON health report: true when it passed,
// false when it failed, nothing when the report says neither.
std::optional<bool> saluteDaSmartctl(const std::string& json);
// The first disk smartctl finds, asked for its health; nothing when the tool
// is missing, may not read the disk, or does not answer.
std::optional<bool> leggiSaluteDisco();

}  // namespace velto
