#pragma once
// The Linux places where apps keep the same kinds of data as the Library
// folders: settings, data, state, caches, Flatpak's per-app folders, and the
// entries that start a program by itself.
#include <string>

namespace velto::Disinstalla {

struct LuoghiLinux {
    std::string config;        // ~/.config
    std::string dati;          // ~/.local/share
    std::string stato;         // ~/.local/state
    std::string cache;         // ~/.cache
    std::string contenitori;   // ~/.var/app
    std::string avvio;         // ~/.config/autostart
    std::string unitaUtente;   // ~/.config/systemd/user
};

// Built from the process's places on every call, so a test that moves the home sees it move.
LuoghiLinux luoghiLinux();

}  // namespace velto::Disinstalla

namespace velto::Disinstalla {

// A path under the system root as the system itself names it ("/usr/…"):
// the root's prefix taken off, for the tools that know only the real names.
std::string percorsoSulSistema(const std::string& percorso);

}  // namespace velto::Disinstalla
