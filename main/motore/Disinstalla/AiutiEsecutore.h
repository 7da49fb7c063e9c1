#pragma once
// The small services of the uninstall executor: a free name in a folder,
// ending an app's processes, and the desktop's favourite apps, the ones
// pinned to its launcher.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/ChiudiFinestre.h"

namespace velto::Disinstalla {

// `nome` when nothing of that name is in the folder, else "base 2.ext",
// "base 3.ext"… up to 999, else the base and eight random hex digits.
std::string nomeLibero(const std::string& nome, const std::string& cartella);

// Asks the window manager to close the windows of the given processes (the
// interface passes `chiediChiusuraFinestre`; the engine does not speak X11).
using ChiudiFinestre = std::function<EsitoChiusuraFinestre(const std::vector<int>&)>;

// Ends the processes that run from inside the app's bundle: each is asked to
// close its windows; one without windows (or when the window list cannot be
// read) gets SIGTERM; whatever still runs after about 1.5 seconds gets
// SIGKILL. A process is signalled only while it is still the one listed.
void chiudiProcessi(const std::string& percorso, const ChiudiFinestre& chiudiFinestre);

// The given desktop ids ("org.x.App.desktop") among the desktop's favourite
// apps, in the given order; none when the list cannot be read.
std::vector<std::string> nelDock(const std::vector<std::string>& idDesktop);
// Takes the given ids out of the favourites; the number of entries removed.
// Nothing is written when none of them is there or the list cannot be read.
int togliDalDock(const std::vector<std::string>& idDesktop);

// The entries of a GSettings string array as gsettings prints it
// ("['a.desktop', 'b.desktop']", "@as []"); nothing when it is not one.
std::optional<std::vector<std::string>> leggiListaGsettings(const std::string& testo);
// The list written back in the same syntax, quotes and backslashes escaped.
std::string scriviListaGsettings(const std::vector<std::string>& voci);

}  // namespace velto::Disinstalla
