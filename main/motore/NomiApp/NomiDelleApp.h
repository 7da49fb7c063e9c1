#pragma once
// The one name by which every view calls an app: its desktop entry's own
// (Name[it], else Name) when it has an entry, else the name its file gives
// ("Gestore-Fatture-2.1-x86_64.AppImage" → "Gestore-Fatture", "Foto.app" →
// "Foto"). Two entries of the same name are told apart by one text worked out
// over all the desktop's entries, so every view tells them apart alike.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/AppDesktop.h"

namespace velto {

// The name an app's file gives it, for an app with no entry.
std::string nomeDelFileDellApp(const std::string& percorso);

class NomiDelleApp {
public:
    explicit NomiDelleApp(const std::vector<AppDesktop>& voci);
    // Of the desktop's entries as they are now.
    static NomiDelleApp delDesktop();

    // The name of the app of this entry, with its tell-apart when it has namesakes.
    std::string di(const AppDesktop& app) const;
    // The app whose desktop id or Flatpak id this is, case ignored.
    std::optional<std::string> dellId(const std::string& id) const;
    // The app whose entry starts this program.
    std::optional<std::string> delProgramma(const std::string& eseguibile) const;
    // The app a file is: the entry that starts it, else the file's own name.
    std::string delFile(const std::string& percorso) const;
    // True for a name this list gives an app, namesakes' tell-apart included.
    bool eNomeDi(const AppDesktop& app, const std::string& nome) const;

private:
    std::map<std::string, std::string> perVoce_;       // desktop id → name
    std::map<std::string, std::string> perId_;         // lowercased desktop and Flatpak id → name
    std::map<std::string, std::string> perProgramma_;  // executable → name
};

}  // namespace velto
