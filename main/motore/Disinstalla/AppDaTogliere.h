#pragma once
// An installed app as the uninstaller offers it for removal.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Analisi/Momento.h"

namespace velto {

// How an app came onto this computer, which decides how it leaves: a bundle
// goes as bundles go; the others through their package manager, or to the
// Trash with their desktop entry.
enum class TipoApp { pacchetto, flatpakUtente, flatpakSistema, debian, appImage, programmaInCasa };

// What the desktop entry of an app that is not a bundle says about it: the
// identities by which its leftovers are recognised.
struct OrigineDesktop {
    TipoApp tipo = TipoApp::debian;
    std::string idDesktop;                  // the desktop-file id without ".desktop"
    std::string fileDesktop;                // the entry that lists the app
    std::optional<std::string> debian;      // the Debian package that owns the entry
    std::optional<std::string> eseguibile;  // the program the entry starts, resolved
    std::optional<std::string> classeFinestra = std::nullopt;   // StartupWMClass: the name its windows and data carry
    std::string icona = {};                 // Icon=: a theme name, or a path
    bool operator==(const OrigineDesktop&) const = default;
};

struct AppDaTogliere {
    std::string percorso;               // the bundle's path
    std::string nome;                   // its file name without ".app"
    std::string bid;                    // bundle identifier as the Info.plist writes it
    std::string versione;               // CFBundleShortVersionString, or empty
    std::int64_t byte = 0;              // what removing the bundle frees
    std::optional<Momento> ultimoUso;   // last use, when the system recorded one
    bool tua = false;                   // signed by a team of this computer's keychains, or ours on our own computer
    bool diSistema = false;             // owned by root and not writable by the user
    std::string casa;                   // the vendor's short name
    std::optional<OrigineDesktop> desktop;   // absent for a bundle
    bool operator==(const AppDaTogliere&) const = default;
    TipoApp tipo() const { return desktop ? desktop->tipo : TipoApp::pacchetto; }
};

}  // namespace velto
