#pragma once
// What one update check read and reached: the package managers' local lists
// (and when they were last refreshed), and how many of the bundles' feeds
// answered over the network. The page says it beside the result, so a result
// built from old lists alone never reads as a full check.
#include <cstddef>
#include <optional>

#include "piattaforma/Orologio.h"

namespace velto::Aggiornamenti {

struct ContoCanali {
    std::size_t chiesti = 0;     // feeds asked over the network
    std::size_t raggiunti = 0;   // feeds whose server answered
    bool operator==(const ContoCanali&) const = default;
};

struct FontiLette {
    bool apt = false;                                      // apt's lists answered
    std::optional<Orologio::Istante> aptAggiornati;        // when they were last refreshed
    bool flatpak = false;                                  // Flatpak's data answered
    std::optional<Orologio::Istante> flatpakAggiornati;
    ContoCanali canali;
    bool operator==(const FontiLette&) const = default;
};

}  // namespace velto::Aggiornamenti
