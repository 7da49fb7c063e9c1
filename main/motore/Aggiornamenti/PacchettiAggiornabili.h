#pragma once
// The apps of the package managers: apt and Flatpak already know, from their
// local lists, which installed app has a newer version. Nothing is fetched.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "motore/Aggiornamenti/Aggiornamento.h"
#include "motore/Disinstalla/AppDaTogliere.h"
#include "piattaforma/Orologio.h"

namespace velto::Aggiornamenti {

struct VersioniNote {
    bool apt = false;                                   // apt answered
    std::map<std::string, std::string> aptNuove;        // package → the version apt would install
    bool flatpak = false;                               // flatpak answered
    std::map<std::string, std::string> flatpakInstallate;   // app id → installed version
    std::map<std::string, std::string> flatpakNuove;        // app id → the version of the update
    std::optional<Orologio::Istante> aptAggiornati;         // when apt's lists were last refreshed
    std::optional<Orologio::Istante> flatpakAggiornati;     // when Flatpak's data were last refreshed
};

// "name/suite version arch [upgradable from: old]" lines of `apt list
// --upgradable`; the heading and warnings are passed over, ":arch" is dropped.
std::map<std::string, std::string> leggiAptAggiornabili(const std::string& uscita);
// "id<TAB>version" lines of flatpak's column output; a missing version is empty.
std::map<std::string, std::string> leggiColonneFlatpak(const std::string& uscita);

// Asks both tools; a tool that is missing, locked or fails leaves its flag false.
VersioniNote leggiVersioniNote();

// When apt last refreshed its lists: the newest change among the files of
// /var/lib/apt/lists and apt's periodic success stamp (under the system root).
std::optional<Orologio::Istante> quandoElenchiApt();
// When Flatpak last refreshed its remotes' data: the newest appstream
// timestamp of the system's installation and of the user's.
std::optional<Orologio::Istante> quandoElenchiFlatpak();

// One record per desktop app: a package's versions from what the tools know
// (the installed version again when nothing newer is known), with the
// software centre's page of the app; an app no tool answers for, or an
// AppImage or a program in the home, updates by itself or from its site.
std::vector<Aggiornamento> aggiornamentiDelDesktop(const std::vector<AppDaTogliere>& app, const VersioniNote& note);

}  // namespace velto::Aggiornamenti
