#pragma once
// Which apps are installed: the bundles of the two Applications folders and,
// for each, the record the uninstaller, the update check and the health probes read.
#include <set>
#include <string>
#include <vector>

#include "motore/Disinstalla/AppDaTogliere.h"
#include "piattaforma/AppDesktop.h"

namespace velto {

// What makes an app "yours": on Velto's author's own machine, the author's team,
// bundle prefixes and app names; anywhere, the teams of the signing identities in
// the user's keychain. The author's machine is recognised by its certificates
// (MacDelProprietario.h); Linux keeps no keychain of signing identities.
struct ProprietarioApp {
    bool macDelProprietario = false;
    std::set<std::string> teamDelPortachiavi;
};
ProprietarioApp proprietarioDiQuestoMac();

// The bundle paths of "/Applications" (under the system root) and then of the
// home's Applications, one level of subfolders deep, names sorted by code point.
std::vector<std::string> trovaPacchettiApp();

// One record per installed app, Apple's, the author's assistant's and Velto
// itself left out, sorted by name without regard to case.
std::vector<AppDaTogliere> leggiAppInstallate(const ProprietarioApp& proprietario = proprietarioDiQuestoMac());

// Velto's author's own apps, as configuration of the system.
struct AppDelProduttore {
    static constexpr const char* team = "ZELK7V3LTO";
    // The developer's name as certificate summaries write it.
    static constexpr const char* sviluppatore = "Zelk Studio";
    static const std::vector<std::string>& prefissi();   // four bundle-identifier prefixes
    static const std::vector<std::string>& nomi();       // twelve app names
};

}  // namespace velto
