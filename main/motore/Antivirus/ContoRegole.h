#pragma once
// How many rules a screen may say Velto has, and on what ground. Only an
// engine of this run that loaded the rules tells how many are in use; until
// one has, the screens give the rules written in Velto's installed files,
// counted from their text, and call them installed. A record in the cache
// folder never gives the figure: any program of the user can rewrite it.
#include <cstdint>
#include <optional>
#include <string>

namespace velto {

struct ContoRegole {
    std::optional<std::int64_t> caricate;     // loaded by an engine of this run
    std::optional<std::int64_t> installate;   // in the installed files' text; nothing without a rules bundle
    bool operator==(const ContoRegole&) const = default;
};

// The one figure every screen shows of the rules, and its noun agreeing with
// it ("regole", "regola installata"): the loaded count once there is one,
// else the installed one, else none at all (no bundle).
struct RegoleMostrate {
    std::int64_t numero = 0;
    std::string nome;
    bool caricate = false;   // the figure is what an engine loaded
    bool trovate = false;    // there are rules to read at all
};
RegoleMostrate regoleMostrate(const ContoRegole& c);

}  // namespace velto
