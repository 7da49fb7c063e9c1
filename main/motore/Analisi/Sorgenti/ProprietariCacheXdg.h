#pragma once
// Whose an entry of ~/.cache is. Linux keeps the apps' caches there beside the
// command-line tools': an entry named after an installed desktop app (its id
// or the id's last part, its program, its Flatpak id, its window class, or its
// publisher's folder for a few well-known apps) is that app's cache, read by the
// user-cache source at every grade; the entries the tools' table names stay
// with the tools' source; any other entry has no owner that can be told.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/StatoCorsa.h"
#include "piattaforma/AppDesktop.h"

namespace velto {

// The lowercased names a cache folder of that app may carry in ~/.cache.
std::set<std::string> nomiInCache(const AppDesktop& app);

// Adds the desktop-entry apps to the run's apps (a bundle keeps an identifier
// that an entry shares); `aperte` holds the lowercased ids of those that run.
void aggiungiAppDesktop(AppDellaCorsa& app, const std::vector<AppDesktop>& desktop, const std::set<std::string>& aperte);

// The one installed app whose cache the entry of ~/.cache is. None for a
// name of the tools' table, a name too short to tell, a name no app carries,
// and a name two apps carry (nobody can tell which of them it is).
std::optional<AppTrovata> appDellaCacheXdg(const AppDellaCorsa& app, const std::string& nome);

// The browser whose cache the entry of ~/.cache is by its publisher's folder
// ("mozilla" → "Firefox"), installed or not: a browser's cache is never a tool's.
std::optional<std::string> browserDellaCacheXdg(const std::string& nome);
// True for the desktop's own caches in ~/.cache (the thumbnails of files).
bool cacheDelDesktop(const std::string& nome);
// The desktop app whose cache a well-known entry of ~/.cache is by its name
// ("spotify" → "Spotify", "vlc" → "VLC"), installed or not: an app's cache is
// never a tool's.
std::optional<std::string> appNotaDellaCacheXdg(const std::string& nome);

// True when the folder is Velto's own cache folder or holds it.
bool tieneCacheDiVelto(const std::string& percorso);

}  // namespace velto
