#pragma once
// How many rules a screen may say Velto has, by source, and on what ground.
// Only an engine of this run that loaded the rules tells how many are in
// use, the installed ones and the downloaded ones apart; until one has, the
// screens give the rules written in Velto's installed files, counted from
// their text, and call them installed. No record of the user's (the cache,
// the updater's state) ever gives a figure: any program of the user can
// rewrite it. The download's date is the one the updater recorded, and it
// is told as the download's, never as the installed rules'.
#include <cstdint>
#include <optional>
#include <string>

#include "piattaforma/Orologio.h"

namespace velto {

// The rules an engine of this run loaded, by source.
struct RegoleCaricate {
    std::int64_t installate = 0;
    std::int64_t scaricate = 0;
    std::int64_t tutte() const { return installate + scaricate; }
    bool operator==(const RegoleCaricate&) const = default;
};

struct ContoRegole {
    std::optional<RegoleCaricate> caricate;            // loaded by an engine of this run
    std::optional<std::int64_t> installate;            // in the installed files' text; nothing without a rules bundle
    std::optional<Orologio::Istante> dataScaricate;    // when the updater says it brought the download
    bool operator==(const ContoRegole&) const = default;
};

// The one figure every screen shows of the rules and its words: the
// installed rules' count and its noun agreeing with it ("regole
// installate", "regola installata"), then, when the loaded set holds
// downloaded rules, how many and from when (" e 3 scaricate il 24
// dicembre 2026"). The loaded count once there is one, else the installed text's,
// else none at all (no bundle).
struct RegoleMostrate {
    std::int64_t numero = 0;
    std::string nome;
    std::string scaricate;
    bool caricate = false;   // the figure is what an engine loaded
    bool trovate = false;    // there are rules to read at all
    // "13 regole installate e 3 scaricate il 24 dicembre 2026".
    std::string frase() const;
};
RegoleMostrate regoleMostrate(const ContoRegole& c);

}  // namespace velto
