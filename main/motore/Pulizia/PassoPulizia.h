#pragma once
// One step of a cleaning run: the item, the paths of it that still existed
// when the steps were prepared, and why the step is skipped this time.
#include <optional>
#include <string>
#include <vector>

#include "motore/Analisi/VoceSpazio.h"

namespace velto {

struct PassoPulizia {
    VoceSpazio voce;
    std::vector<std::string> esistenti;
    std::optional<std::string> salto;   // absent for a step to do
    bool operator==(const PassoPulizia&) const = default;
};

// The steps to do, in the given order.
std::vector<PassoPulizia> scartaPassiSaltati(const std::vector<PassoPulizia>& passi);
// The skipped steps, in the given order.
std::vector<PassoPulizia> soloPassiSaltati(const std::vector<PassoPulizia>& passi);
// True when a step to do needs the password (a skipped one does not count).
bool servePassword(const std::vector<PassoPulizia>& passi);

}  // namespace velto
