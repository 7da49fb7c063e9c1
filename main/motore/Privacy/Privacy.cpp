/*
 * Holds the tables of browsers and trace files, and answers from them where a browser's data lies,
 * how a trace is worded and whether a browser is running. Reading joins the roots to the file
 * names to get its candidates, while removal finds the browser again by its bundle to learn which
 * Linux folders it may touch, so a root added here widens both. The running check goes from bundle
 * to table row to program names, then compares these with the process table. Both tables are built
 * at the first call and never change, so references and pointers into them stay valid.
 */
#include "motore/Privacy/Privacy.h"

#include <filesystem>

#include "motore/Privacy/TestiPrivacy.h"
#include "motore/Pulizia/ProgrammiAperti.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Privacy {

// A row's nome is also the group of its traces and the first half of their id, so it must be
// unique. Program names must be written in lowercase, because processiDelBrowser lowercases the
// running program's name before comparing.
const std::vector<Browser>& browser() {
    using F = Browser::Famiglia;
    // The Linux places are the browsers' own configuration folders; Chromium
    // exists only there among the browsers of this table. Firefox keeps its
    // profiles in ~/.mozilla, and its newer versions, in a new home, under the
    // XDG configuration folder.
    static const std::vector<Browser> tabella{
        {"Safari", "com.apple.Safari", "Library/Safari", F::safari, {}, {}},
        {"Arc", "company.thebrowser.Browser", "Library/Application Support/Arc/User Data", F::chromium, {}, {}},
        {"Chrome", "com.google.Chrome", "Library/Application Support/Google/Chrome", F::chromium,
         {".config/google-chrome"}, {"chrome"}},
        {"Chromium", "org.chromium.Chromium", "Library/Application Support/Chromium", F::chromium, {".config/chromium"},
         {"chromium"}},
        {"Brave", "com.brave.Browser", "Library/Application Support/BraveSoftware/Brave-Browser", F::chromium,
         {".config/BraveSoftware/Brave-Browser"}, {"brave"}},
        {"Edge", "com.microsoft.edgemac", "Library/Application Support/Microsoft Edge", F::chromium,
         {".config/microsoft-edge"}, {"msedge"}},
        {"Vivaldi", "com.vivaldi.Vivaldi", "Library/Application Support/Vivaldi", F::chromium, {".config/vivaldi"},
         {"vivaldi-bin"}},
        {"Opera", "com.operasoftware.Opera", "Library/Application Support/com.operasoftware.Opera", F::chromium,
         {".config/opera"}, {"opera"}},
        {"Firefox", "org.mozilla.firefox", "Library/Application Support/Firefox/Profiles", F::firefox,
         {".mozilla/firefox", ".config/mozilla/firefox"}, {"firefox", "firefox-esr", "firefox-bin"}},
    };
    return tabella;
}

// The disk is not consulted: Safari gives one folder, Chrome two and Firefox three, whether or not
// they exist.
std::vector<std::string> radiciDelBrowser(const std::string& casa, const Browser& b) {
    std::vector<std::string> r{casa + "/" + b.radice};
    for (const std::string& l : b.radiciLinux) r.push_back(casa + "/" + l);
    return r;
}

// The match is exact, case included; an unknown bundle gives nullptr.
const Browser* browserDelBundle(const std::string& bundle) {
    for (const Browser& b : browser())
        if (b.bundle == bundle) return &b;
    return nullptr;
}

const std::map<VocePrivacy::Tipo, std::vector<std::string>>& fileChromium() {
    using T = VocePrivacy::Tipo;
    // Names are relative to the profile, so "Network/Cookies" reaches into a subfolder. The
    // -journal files are SQLite's rollback journals and can hold older content of their database.
    static const std::map<T, std::vector<std::string>> tabella{
        {T::cronologia,
         {"History", "History-journal", "Archived History", "Archived History-journal", "Visited Links", "Top Sites",
          "Top Sites-journal", "Shortcuts", "Shortcuts-journal", "Network Action Predictor",
          "Network Action Predictor-journal"}},
        {T::cookie, {"Cookies", "Cookies-journal", "Network/Cookies", "Network/Cookies-journal"}},
        {T::datiSiti,
         {"Local Storage", "Session Storage", "IndexedDB", "Service Worker", "WebStorage", "File System", "databases"}},
    };
    return tabella;
}

// The text depends on the kind alone.
std::pair<std::string, std::string> testi(const std::optional<std::string>&, VocePrivacy::Tipo tipo) {
    switch (tipo) {
        case VocePrivacy::Tipo::cronologia: return {titoloCronologia, notaCronologia};
        case VocePrivacy::Tipo::cookie:
            return {titoloCookie,
                    notaCookie};
        case VocePrivacy::Tipo::datiSiti:
            return {titoloDatiSiti,
                    notaDatiSiti};
        case VocePrivacy::Tipo::recenti:
            return {titoloRecenti, notaRecenti};
    }
    return {};
}

// An empty result has several causes: an unknown bundle, a browser without program names, a
// process list that could not be had, or no match.
std::vector<int> processiDelBrowser(const std::string& bundle, const TabellaProcessi& processi) {
    std::vector<int> trovati;
    const Browser* b = browserDelBundle(bundle);
    if (!b || b->eseguibili.empty()) return trovati;
    const auto pid = processi.elenco();
    if (!pid) return trovati;
    for (const int p : *pid) {
        const auto eseguibile = processi.eseguibile(p);
        if (!eseguibile) continue;
        // Only the whole file name counts: a program at "/opt/google/chrome/chrome" matches
        // "chrome", a helper named "chrome-helper" does not.
        const std::string nome = minuscolo(std::filesystem::path(*eseguibile).filename().string());
        for (const std::string& e : b->eseguibili)
            if (nome == e) {
                trovati.push_back(p);
                // Stops at the first match, so a process is listed once.
                break;
            }
    }
    return trovati;
}

bool browserAperto(const std::string& bundle) { return !processiDelBrowser(bundle).empty(); }

// The table is moved into the returned function, which can therefore outlive the caller's copy.
BrowserAperto browserApertoIn(TabellaProcessi processi) {
    return [processi = std::move(processi)](const std::string& bundle) {
        return !processiDelBrowser(bundle, processi).empty();
    };
}

}  // namespace velto::Privacy
