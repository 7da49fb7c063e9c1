#pragma once
// An installed app as the uninstaller offers it for removal.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Analisi/Momento.h"

namespace velto {

struct AppDaTogliere {
    std::string percorso;               // the bundle's path
    std::string nome;                   // its file name without ".app"
    std::string bid;                    // bundle identifier as the Info.plist writes it
    std::string versione;               // CFBundleShortVersionString, or empty
    std::int64_t byte = 0;              // what removing the bundle frees
    std::optional<Momento> ultimoUso;   // last use, when the system recorded one
    bool tua = false;                   // the user's own app, or the maker's on the maker's Mac
    bool diSistema = false;             // owned by root and not writable by the user
    std::string casa;                   // the vendor's short name
    bool operator==(const AppDaTogliere&) const = default;
};

}  // namespace velto
