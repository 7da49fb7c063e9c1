#pragma once
// Which desktop-entry apps run now. The analysis, the cleaning and the
// uninstaller all ask it, so it sits with the analysis's probes.
#include <set>
#include <string>
#include <vector>

#include "piattaforma/AppDesktop.h"

namespace velto {

// The lowercased ids of the desktop-entry apps that run now: a Flatpak app
// with a live instance (`flatpakAttive`), any other whose executable a process
// runs (`processi`: lowercased executables, one a line).
std::set<std::string> idAppDesktopAperte(const std::vector<AppDesktop>& app, const std::string& processi,
                                         const std::set<std::string>& flatpakAttive);

// The lowercased names of the desktop-entry apps that run now, as the
// cleaning's open-app checks compare them with an item's app.
std::set<std::string> nomiAppDesktopAperte();

}  // namespace velto
