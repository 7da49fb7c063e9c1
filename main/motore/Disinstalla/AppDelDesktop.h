#pragma once
// The apps of the desktop entries as the uninstaller offers them: each with
// its kind (Flatpak for the user or the system, Debian package, AppImage,
// program in the home) and the identities its leftovers answer to. The
// package manager is asked once per list, never once per app.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/AppDaTogliere.h"
#include "motore/NomiApp/NomiDaiFile.h"
#include "piattaforma/AppDesktop.h"

namespace velto::Disinstalla {

// What dpkg knows of the packages that own the desktop entries.
struct PacchettoDebian {
    std::string priorita;     // "required", "important", "standard", "optional"…
    std::string versione;
    std::int64_t byte = 0;    // the installed size it declares
};

// "pkg[:arch][, pkg2]: /path" lines of `dpkg-query -S`, for the paths asked
// only (a pattern that matched another file does not count); blank lines,
// diversions and error lines are passed over.
std::map<std::string, std::string> leggiProprietariDpkg(const std::string& uscita,
                                                        const std::set<std::string>& chiesti);
// "pkg\tpriority\tversion\tkib" lines of `dpkg-query -W`; short lines are passed over.
std::map<std::string, PacchettoDebian> leggiPacchettiDpkg(const std::string& uscita);

// True for a package the desktop cannot do without: the shell, the display
// manager, the package manager, or a package of the base system.
bool pacchettoIndispensabile(const std::string& nome, const PacchettoDebian& pacchetto);

// The records of the desktop-entry apps, given what dpkg answered.
std::vector<AppDaTogliere> appDaVociDesktop(const std::vector<AppDesktop>& voci,
                                            const std::map<std::string, std::string>& proprietari,
                                            const std::map<std::string, PacchettoDebian>& pacchetti);

// The desktop-entry apps that can leave this computer, protected ones left out.
std::vector<AppDaTogliere> leggiAppDelDesktop();

// The identifiers of a desktop-entry app besides `bid`: desktop id, Flatpak
// id, Debian package, program name, the windows' class (StartupWMClass) and,
// for an AppImage, the name its desktop integration gave it (never the name
// its file merely carries); lowercased, sorted, without `bid`.
std::vector<std::string> idDellAppDesktop(const OrigineDesktop& origine, const std::string& bid);

using velto::nomeMostratoDellAppImage;
using velto::nomeDellIntegrazione;

// True for a lowercased name that may stand for one app: long enough, not a
// generic word, not an interpreter's.
bool nomeCheIdentifica(const std::string& nome);

// The files a Debian package installed (`dpkg-query -L`), under the system root.
std::set<std::string> fileDelPacchettoDebian(const std::string& pacchetto);

}  // namespace velto::Disinstalla
