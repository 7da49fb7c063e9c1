#pragma once
// To whom a cache folder belongs, told from its name alone (an installed app,
// an app no longer installed, macOS, this app, or nobody that can be told),
// and the recorder that files small or app-bound cache folders into the run's
// four cache tables for the service-cache source.
#include <map>
#include <optional>
#include <set>
#include <string>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


// True when the name belongs to an installed app, to macOS or to this app;
// false when it is the identifier of an app that is no longer installed;
// nothing when it cannot be told. Only a name shaped like a bundle identifier
// can be declared an orphan.
std::optional<bool> appAncoraInstallata(const AppDellaCorsa& app, const std::string& nome);

struct AppTrovata {
    std::string nome;        // the bundle's file name without ".app", or the entry's name, in its own case
    std::string pacchetto;   // the bundle's path, or the desktop entry's
    std::string id;          // the lowercased identifier that matched
};
// The installed app (a bundle or a desktop-entry app) whose identifier is the
// name or a dot prefix of it; apps of the system's own CoreServices folder and
// launch services never answer.
std::optional<AppTrovata> appDaIdentificativo(const AppDellaCorsa& app, const std::string& nome);

// The lowercased bundle identifiers of the apps whose programs appear in the
// lowercased process list (one executable path a line). An installed bundle
// answers with its known identifier; any other is read from the disk, even
// when its path differs from the list in letter case.
std::set<std::string> idDegliAppAperti(const std::string& processi,
                                       const std::map<std::string, std::string>& appIds = {});

// The lowercased identifiers of the apps that run now: the bundles whose
// executables the run's process list shows, and the running desktop-entry
// apps. Read only once the apps and the running desktop-entry apps are all gathered.
std::set<std::string> idApertiDi(const AppDellaCorsa& app);

// True while the app runs: a bundle whose executable a process runs, a
// desktop-entry app found running.
bool appAperta(const AppDellaCorsa& app, const AppTrovata& trovata);

// Records the cache folder into one of the run's four tables, or ignores it
// (Claude's and this app's, macOS's service caches, links, sockets and live
// folders, folders under 256 KiB).
void annotaCache(const AppDellaCorsa& app, CacheViste& cache, const std::string& nome, const std::string& percorso);

}  // namespace velto
