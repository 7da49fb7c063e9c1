/*
 * Decides whether a running app must be left alone and gives the reason as text. The word lists
 * hold the data, the functions after them do the matching, and motivoDaNonToccare applies the
 * rules in a fixed order: the first match names the reason, and an app that passes them all gets
 * none. Ids are lowercased before they meet the lists here, so list entries must be in lower case,
 * while displayed names and parent names are compared exactly.
 */
#include "motore/Monitor/DaNonToccare.h"

#include <algorithm>

#include "motore/Monitor/TestiPannello.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Disinstalla/MacDelProprietario.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace DaNonToccare {

// The owner's automation and keep-awake tools.
const char* const frammentoAutomazione = "zelk.automa";
const char* const frammentoSveglio = "zelk.sveglio";

// motivoDaNonToccare does not read this list: an entry added only here leaves its answer
// unchanged.
const std::vector<std::string>& maiDaChiudere() {
    static const std::vector<std::string> v{
        "anthropic", "zelk.velto", "com.apple.finder", "whatsapp", "telegram", "com.apple.mobilesms",
        "com.apple.mail", "discord", "slack", "teams", "spotify", "com.apple.music", "ableton", "logic", "zoom",
        "facetime", frammentoAutomazione, frammentoSveglio};
    return v;
}

// Searched for anywhere in the lowercased id, not just at its start, so "obs" is found in
// "com.obsproject.studio". The shorter the fragment, the more unrelated ids it can catch.
const std::vector<std::string>& frammentiProtetti() {
    static const std::vector<std::string> v{
        "anthropic", "zelk.velto", "com.apple.finder", "com.apple.dock", "spotify", "com.apple.music", "ableton",
        "logic", "garageband", "zoom", "facetime", "discord", "teams", "skype", "obs", "vlc", "iina", "quicktime",
        "podcasts", "com.apple.tv", "loginwindow", "systemuiserver", frammentoAutomazione, frammentoSveglio};
    return v;
}

// Matched at the start of the lowercased id. A final dot stops the match at a whole name part:
// "dev.zed." takes "dev.zed.zed" but not "dev.zedx", while "com.microsoft.vscode" also takes
// "com.microsoft.vscodeinsiders".
const std::vector<std::string>& prefissiSviluppo() {
    static const std::vector<std::string> v{
        "com.googlecode.iterm2", "dev.warp.", "com.mitchellh.ghostty", "net.kovidgoyal.kitty", "org.alacritty",
        "co.zeit.hyper", "com.microsoft.vscode", "com.todesktop.230313mzl4w4u92", "com.exafunction.windsurf",
        "dev.zed.", "com.jetbrains.", "com.google.android.studio", "com.docker.", "dev.kdrag0n.macvirt",
        "com.electron.cypress", "com.postmanlabs.", "com.sublimetext.", "com.panic.nova", "com.fournova.tower",
        "com.danpristupov.fork", "com.github.githubclient", "com.unity3d.", "com.utmapp.utm", "com.parallels.",
        "com.vmware.fusion", "org.godotengine.", "com.google.chrome.for.testing", "org.chromium.chromium"};
    return v;
}

// Displayed names, compared whole and with their case, which is why "Terminale" and "Terminal"
// both appear. They catch development apps whose id is missing or matches no prefix above.
const std::set<std::string>& appPerSviluppare() {
    static const std::set<std::string> s{"Cypress", "Electron", "Simulator", "Xcode", "Docker", "Visual Studio Code",
                                         "Cursor", "Android Studio", "Chromium", "Google Chrome for Testing",
                                         "Terminale", "Terminal", "iTerm", "iTerm2", "Warp", "Ghostty"};
    return s;
}

// These prefixes are tested before the other lists, so they win when two apply: "com.apple.finder"
// is also a protected fragment, yet it gets the system reason.
const std::vector<std::string>& prefissiDelSistema() {
    static const std::vector<std::string> v{"com.apple.",       "org.gnome.",  "org.kde.", "org.freedesktop.",
                                            "org.xfce.",        "xfce4-",      "gnome-",   "kde-",
                                            "nm-",              "org.debian.", "debian-",  "yelp",
                                            "org.cinnamon.",    "mate-",       "lxqt-",    "org.mate."};
    return v;
}

// Compared whole with the parent's process name. Linux keeps at most 15 characters of that name,
// hence the cut forms "gnome-session-b" and "xdg-desktop-por"; a longer entry would not match such
// a name.
const std::set<std::string>& lanciatori() {
    static const std::set<std::string> s{
        "systemd",      "gnome-shell",   "plasmashell",  "ksmserver",    "kwin_x11",     "kwin_wayland",
        "krunner",      "xfce4-panel",   "xfce4-session", "xfdesktop",   "xfce4-appfind", "lxsession",
        "lxpanel",      "lxqt-runner",   "lxqt-panel",   "mate-panel",   "mate-session", "cinnamon",
        "budgie-panel", "gnome-session-b", "dbus-daemon", "dbus-broker", "bwrap",        "xdg-desktop-por"};
    return s;
}

}  // namespace DaNonToccare

namespace {

bool iniziaConUno(const std::string& testo, const std::vector<std::string>& prefissi) {
    return std::any_of(prefissi.begin(), prefissi.end(), [&](const auto& p) { return testo.starts_with(p); });
}

// An unreadable parent counts as another program unless its pid is 1, so in doubt the app is left
// alone.
bool avviataDalDesktop(const AppInEsecuzione& app) {
    if (app.pidGenitore == 1) return true;
    return app.genitore && DaNonToccare::lanciatori().contains(*app.genitore);
}

}  // namespace

// Only the id is lowercased, so a fragment containing a capital would never be found. A missing id
// becomes empty text, in which no non-empty fragment occurs.
bool contieneUnFrammento(const std::optional<std::string>& id, const std::vector<std::string>& frammenti) {
    const std::string basso = minuscolo(id.value_or(""));
    return std::any_of(frammenti.begin(), frammenti.end(),
                       [&](const auto& f) { return basso.find(f) != std::string::npos; });
}

// Either an id prefix or an exact displayed name is enough, so an app without an id can still be
// recognised by its name.
bool eAppTua(const AppInEsecuzione& app, bool macDelProprietario) {
    if (!macDelProprietario) return false;
    const std::string id = app.id.value_or("");
    if (!id.empty() && iniziaConUno(id, AppDelProduttore::prefissi())) return true;
    const auto& nomi = AppDelProduttore::nomi();
    return app.nome && std::find(nomi.begin(), nomi.end(), *app.nome) != nomi.end();
}

std::optional<std::string> motivoDaNonToccare(const AppInEsecuzione& app, const std::vector<std::string>& cartelleApp,
                                              bool macDelProprietario) {
    const std::string id = minuscolo(app.id.value_or(""));
    const std::string percorso = app.percorso.value_or("");
    if ((!id.empty() && iniziaConUno(id, DaNonToccare::prefissiDelSistema())) ||
        iniziaConUno(percorso, {"/System/", "/Library/Apple/"})) {
        return motivoAppDiSistema;
    }
    if (contieneUnFrammento(app.id, DaNonToccare::frammentiProtetti())) return motivoProtetta;
    if (eAppTua(app, macDelProprietario)) return motivoDelProprietario;
    if ((!id.empty() && iniziaConUno(id, DaNonToccare::prefissiSviluppo())) ||
        DaNonToccare::appPerSviluppare().contains(app.nome.value_or(""))) {
        return motivoPerSviluppare;
    }
    // The slash added to the folder keeps "/opt/app" from accepting "/opt/app2/x". An empty folder
    // is skipped because it would become "/" and accept every absolute path. An app without a path
    // lies in no folder and gets the outside reason.
    const bool inApplicazioni = std::any_of(cartelleApp.begin(), cartelleApp.end(), [&](const auto& c) {
        return !c.empty() && percorso.starts_with(c.ends_with('/') ? c : c + "/");
    });
    if (!inApplicazioni) return motivoFuoriDalleApp;
    if (!avviataDalDesktop(app)) return motivoApertaDaAltroProgramma;
    return std::nullopt;
}

std::optional<std::string> motivoDaNonToccare(const AppInEsecuzione& app) {
    return motivoDaNonToccare(app, cartelleApplicazioni(), macDelProprietario());
}

}  // namespace velto
