#pragma once
// Who an app is: its identifiers and those of what ships inside it, the apps
// never offered, the installed apps that may share a leftover, the processes
// running from a bundle, and an app already dropped in the Trash.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/Resto.h"

namespace velto::Disinstalla {

// True for an app never proposed for removal: one with a "com.apple." id,
// the assistant Velto is made with, Velto itself, anything under the system folder.
bool appProtetta(const std::string& bid, const std::string& percorso);

// The first two components of an identifier, lowercased ("com.vendor");
// the one component of a one-component identifier.
std::string prefissoVenditore(const std::string& bid);

// The identifiers that belong with the bundle besides its own: its nested
// helpers' of the same vendor and its privileged executables', lowercased,
// sorted, without the app's own.
std::vector<std::string> idDellApp(const std::string& percorso, const std::string& bid);

// The identifiers of an app by any of its kinds: the bundle's as above; for a
// desktop-entry app its desktop id, Flatpak id, Debian package and program name.
std::vector<std::string> idDiQualunqueApp(const AppDaTogliere& app);

// Every installed app with its identifiers: the bundles with a readable
// identifier (in the bundle finder's order), then the desktop-entry apps.
std::vector<Pretendente> idDelleAppInstallate();

// The processes other than this one whose program lies inside the bundle.
std::vector<int> processiDellApp(const std::string& percorso);

// The per-user temporary (65537) and cache (65538) folders of the system.
// Nothing of the kind exists here: the default answers nothing, and tests
// put their own answer in place (null brings the default back).
std::optional<std::string> cartellaDarwin(int nome);
void impostaCartellaDarwin(std::function<std::optional<std::string>(int)> fonte);

// An uninstall proposal for an app already in the Trash, a bundle or an
// AppImage: nothing when it has no identifier (for an AppImage, a name of its
// own), is protected, is still installed (for an AppImage, also as another
// copy where it lay), was put there by the uninstaller itself (that very
// item), or leaves less than a mebibyte behind.
std::optional<Disinstallazione> leggiAppCestinata(const std::string& percorso);

}  // namespace velto::Disinstalla
