/*
 * Builds the list of apps the person may be offered to close. Rows of the last reading are first
 * matched with live processes, giving one running app per row, and then filtered by identity and
 * joined back to their figures by path. The result is ranked by processor use or by memory and cut
 * to a fixed length. Nothing is stored between calls except the constant exclusion set.
 */
#include "motore/Monitor/Candidate.h"

#include <algorithm>
#include <filesystem>

#include "motore/Monitor/MotoreMonitor.h"
#include "piattaforma/Minuscolo.h"

namespace velto {

const std::set<std::string>& Candidate::esclusi() {
    // Entries must be in lower case, because offribile lowers the id before looking it up.
    static const std::set<std::string> s{"com.zelk.velto",          "com.apple.finder",
                                         "com.apple.dock",          "com.apple.systemuiserver",
                                         "com.apple.loginwindow",   "com.anthropic.claudefordesktop",
                                         "org.gnome.nautilus",      "org.gnome.shell",
                                         "org.kde.dolphin",         "org.kde.plasmashell"};
    return s;
}

namespace {

std::string idDalFile(const std::string& file) {
    const std::filesystem::path p(file);
    // "/usr/share/applications/org.gnome.Nautilus.desktop" gives "org.gnome.Nautilus", while a
    // file of another kind keeps its full name.
    return p.extension() == ".desktop" ? p.stem().string() : p.filename().string();
}

bool offribile(const AppInEsecuzione& app) {
    if (!app.id || !app.percorso) return false;
    const std::string id = minuscolo(*app.id);
    if (Candidate::esclusi().contains(id)) return false;
    // The system's own apps are offered only when they are ordinary apps the person installed.
    return !id.starts_with("com.apple.") || app.percorso->starts_with("/Applications");
}

}  // namespace

std::vector<AppInEsecuzione> appInEsecuzioneDa(const std::vector<VoceApp>& righe,
                                              const std::map<std::string, std::vector<int>>& gruppiPid,
                                              const TabellaProcessi& tabella) {
    std::vector<AppInEsecuzione> app;
    for (const auto& r : righe) {
        // A row without a path is given the end iterator, so it is skipped like one without a
        // group.
        const auto pid = r.percorso ? gruppiPid.find(r.id) : gruppiPid.end();
        if (pid == gruppiPid.end()) continue;
        std::optional<AppInEsecuzione> piuVecchia;
        // A process of root or of another user is none the panel can end or
        // rest: an app that runs one is never offered.
        bool altrui = false;
        for (const int p : pid->second) {
            const auto s = tabella.stato(p);
            if (!s || s->zombie()) continue;
            // Gathered before the age test, so a foreign process counts even when it is not the
            // oldest.
            altrui = altrui || !tabella.dellUtente(p);
            // The process that started first represents the app; on equal times the one met first
            // stays.
            if (piuVecchia && piuVecchia->avvio <= s->avvio) continue;
            piuVecchia = AppInEsecuzione{idDalFile(*r.percorso), r.percorso, r.nome, p, s->avvio,
                                         tabella.nome(s->genitore), s->genitore};
        }
        if (piuVecchia && !altrui) app.push_back(std::move(*piuVecchia));
    }
    return app;
}

std::vector<AppDaChiudere> trovaCandidate(bool perProcessore, const std::vector<VoceApp>& ultimeApp,
                                          const std::vector<AppInEsecuzione>& inEsecuzione,
                                          const std::set<int>& bloccate) {
    // Holds pointers into inEsecuzione, valid here because that vector is not changed during the
    // call.
    std::map<std::string, const AppInEsecuzione*> perPercorso;
    for (const auto& a : inEsecuzione) {
        if (offribile(a)) perPercorso[*a.percorso] = &a;   // the later one wins
    }
    std::vector<AppDaChiudere> lista;
    for (const auto& v : ultimeApp) {
        if (!v.percorso) continue;
        const auto it = perPercorso.find(*v.percorso);
        if (it == perPercorso.end()) continue;
        // Blocked is decided by the app's oldest process alone, the one whose pid the entry
        // carries.
        lista.push_back({*v.percorso, v.nome, v.cpu, v.memoria, bloccate.contains(it->second->pid)});
    }
    if (perProcessore) {
        // A blocked app stays even at 0 percent, since it may hang without using the processor.
        std::erase_if(lista, [](const auto& a) { return !a.bloccata && a.cpu < Candidate::cpuMinimaPercento; });
        // The bonus affects the order only; the cpu value in the entry stays as measured.
        const auto chiave = [](const AppDaChiudere& a) { return a.cpu + (a.bloccata ? Candidate::bonusBloccata : 0); };
        std::stable_sort(lista.begin(), lista.end(), [&](const auto& a, const auto& b) { return chiave(a) > chiave(b); });
    } else {
        std::erase_if(lista, [](const auto& a) { return a.memoria == 0; });
        std::stable_sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.memoria > b.memoria; });
    }
    // Cut after sorting, so the lowest ranked are dropped.
    if (lista.size() > Candidate::quanteAlPiu) lista.resize(Candidate::quanteAlPiu);
    return lista;
}

}  // namespace velto
