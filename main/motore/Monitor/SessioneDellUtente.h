#pragma once
// Which running apps are the person's own in Velto's session. A desktop entry
// is not enough: some programs that make the desktop itself ship one (a
// compositor, a tray applet). Never the person's: the processes the display
// names as the desktop's (compositor, window manager, tray host, panels), what
// the session started from its autostart folders, and a process of another
// session or display, or whose environment cannot be read.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Monitor/DaNonToccare.h"
#include "piattaforma/Processi.h"

namespace velto {

class SessioneDellUtente {
public:
    struct Fonti {
        std::optional<std::string> sessione = std::nullopt;   // Velto's XDG_SESSION_ID
        std::optional<std::string> schermo = std::nullopt;    // Velto's DISPLAY
        std::set<int> pidDelDesktop = {};                     // as the display names them
        std::vector<std::string> programmiAvvio = {};         // the programs the autostart entries start
    };

    SessioneDellUtente(Fonti fonti, TabellaProcessi tabella);
    // Velto's own session and display, the autostart entries of this user, and
    // `pidDelDesktop` as the display gave them.
    static SessioneDellUtente diQuestoProcesso(std::set<int> pidDelDesktop, TabellaProcessi tabella = TabellaProcessi());

    // True when the app (`pids`: its processes, the main one `app.pid`) may be offered.
    bool dellUtente(const AppInEsecuzione& app, const std::vector<int>& pids) const;
    // The apps of `app` that are the person's, each with its processes from `gruppiPid` (keyed by the app's path).
    std::vector<AppInEsecuzione> soloDellUtente(std::vector<AppInEsecuzione> app,
                                               const std::map<std::string, std::vector<int>>& gruppiPid) const;

private:
    bool stessaSessione(int pid) const;
    bool avviataDallAvvio(int pid) const;

    Fonti fonti_;
    TabellaProcessi tabella_;
};

}  // namespace velto
