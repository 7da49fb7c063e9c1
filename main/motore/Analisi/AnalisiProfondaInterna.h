#pragma once
// What the driver's phases pass each other; not for the sources.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/Momento.h"

namespace velto {

struct AnalisiProfonda::Inizio {
    Momento momento;
    std::int64_t totale = 0;
    std::int64_t libero = 0;
    std::int64_t usato = 0;
    bool accessoCompleto = false;
    std::vector<std::string> nonVisibili;
};

// True when the path is one of the reserved folders of the running analysis.
bool eRiservata(const std::string& percorso);
// The CFBundleIdentifier of a bundle's Info.plist, when it is a text.
std::optional<std::string> idPacchettoDi(const std::string& pacchetto);

}  // namespace velto
