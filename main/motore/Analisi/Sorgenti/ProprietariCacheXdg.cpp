/*
 * Ties the names of ~/.cache entries to installed desktop apps. aggiungiAppDesktop has to run
 * first: for each desktop entry it accepts, it stores in AppDellaCorsa the set of names that
 * nomiInCache derives, and appDellaCacheXdg later searches those sets with the lowercased folder
 * name. The constant tables also answer by name alone, without the run's state; the publishers'
 * table serves as well to pick among the installed apps. The last function compares paths instead
 * of names.
 */
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "motore/Analisi/Sorgenti/CacheStrumenti.h"
#include "motore/Analisi/Sorgenti/LimitiCache.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Interprete.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

// Folders named after a publisher (Mozilla, Google…) that hold the cache of
// its one well-known app (all browsers), with the ids or programs of that
// app, the likeliest first, and the browser's name.
struct CartellaDelMarchio {
    std::string_view cartella;
    // Tried from left to right: the first name that an installed app carries decides.
    std::array<std::string_view, 3> app;
    std::string_view browser;
};
// The folder names are compared with an already lowercased name, so they must be written in lower
// case, here and in the table of known apps below.
constexpr std::array<CartellaDelMarchio, 6> cartelleDeiMarchi{{
    {"mozilla", {"firefox", "firefox-esr", "org.mozilla.firefox"}, "Firefox"},
    {"google-chrome", {"google-chrome", "google-chrome-stable", "com.google.chrome"}, "Chrome"},
    {"chromium", {"chromium", "chromium-browser", "org.chromium.chromium"}, "Chromium"},
    {"bravesoftware", {"brave-browser", "brave-browser-stable", "com.brave.browser"}, "Brave"},
    {"microsoft-edge", {"microsoft-edge", "microsoft-edge-stable", "com.microsoft.edge"}, "Edge"},
    {"vivaldi", {"vivaldi-stable", "vivaldi", "com.vivaldi.vivaldi"}, "Vivaldi"},
}};

// Entries of ~/.cache that well-known desktop apps make under their own
// name, with the app's name: whose they are even when the app is not found
// among the installed ones (a Snap, an AppImage, one removed since).
struct CacheDiAppNota {
    std::string_view cartella;
    std::string_view app;
};
constexpr std::array<CacheDiAppNota, 14> cacheDiAppNote{{
    {"spotify", "Spotify"},     {"vlc", "VLC"},           {"gimp", "GIMP"},           {"inkscape", "Inkscape"},
    {"krita", "Krita"},         {"darktable", "darktable"}, {"blender", "Blender"},   {"obs-studio", "OBS Studio"},
    {"thunderbird", "Thunderbird"}, {"evolution", "Evolution"}, {"discord", "Discord"}, {"slack", "Slack"},
    {"telegram-desktop", "Telegram"}, {"libreoffice", "LibreOffice"},
}};

AppTrovata trovata(const std::string& id, const AppDiVoce& voce) { return AppTrovata{voce.nome, voce.voce, id}; }

// The ids of the apps that carry the name.
std::vector<std::string> appCheSiChiamano(const AppDellaCorsa& app, const std::string& basso) {
    std::vector<std::string> ids;
    for (const auto& [id, voce] : app.diVoce)
        if (voce.nomiCache.contains(basso)) ids.push_back(id);
    return ids;
}

// When several apps fit a publisher's folder, the order of the names settles it: for
// "google-chrome", an app carrying that name is preferred to one carrying only
// "com.google.chrome". An empty answer still leaves the caller its search by plain name.
std::optional<AppTrovata> appDelMarchio(const AppDellaCorsa& app, const std::string& basso) {
    for (const auto& marchio : cartelleDeiMarchi) {
        if (marchio.cartella != basso) continue;
        for (const std::string_view nome : marchio.app) {
            const auto ids = appCheSiChiamano(app, std::string(nome));
            if (!ids.empty()) return trovata(ids.front(), app.diVoce.at(ids.front()));
        }
    }
    return std::nullopt;
}

std::string standard(const std::filesystem::path& p) {
    std::error_code e;
    // Resolves the links in the part of the path that exists and accepts a missing tail; only an
    // error falls back to tidying the path's text.
    std::string s = std::filesystem::weakly_canonical(p, e).string();
    if (e) s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

// For the id "org.gnome.Evince" the set starts with "org.gnome.evince" and "evince"; the program,
// the Flatpak id and the window class join it when the entry gives them.
std::set<std::string> nomiInCache(const AppDesktop& app) {
    std::set<std::string> nomi;
    const std::string id = minuscolo(app.id);
    nomi.insert(id);
    if (const auto parti = partiConPunto(id); parti.size() > 1) nomi.insert(parti.back());
    if (app.eseguibile) {
        // An interpreter's folder (~/.cache/python3…) belongs to everything it runs.
        const std::string programma = minuscolo(ultimoNome(*app.eseguibile));
        if (!eInterprete(programma)) nomi.insert(programma);
    }
    if (app.flatpak) nomi.insert(minuscolo(*app.flatpak));
    if (app.classeFinestra) nomi.insert(minuscolo(*app.classeFinestra));
    // Done last so that it covers the names from every source; appDellaCacheXdg refuses names
    // under the same length.
    std::erase_if(nomi, [](const std::string& n) { return n.size() < limiti::lunghezzaNomeCacheXdg; });
    return nomi;
}

void aggiungiAppDesktop(AppDellaCorsa& app, const std::vector<AppDesktop>& desktop, const std::set<std::string>& aperte) {
    const NomiDelleApp mostrati(desktop);
    for (const auto& d : desktop) {
        const std::string id = minuscolo(d.id);
        // emplace fails when a bundle or an earlier entry already holds the identifier; the whole
        // entry is then skipped, its names too.
        if (id.empty() || !app.ids.emplace(id, d.file).second) continue;
        const std::string nome = minuscolo(d.nome);
        app.nomi.insert(nome);
        app.nomi.insert(soloLettereECifre(nome));
        std::optional<std::string> eseguibile;
        if (d.eseguibile) eseguibile = minuscolo(*d.eseguibile);
        app.diVoce[id] = AppDiVoce{mostrati.di(d), d.file, eseguibile, d.flatpak.has_value(), nomiInCache(d)};
        if (aperte.contains(id)) app.diVoceAperte.insert(id);
    }
}

std::optional<AppTrovata> appDellaCacheXdg(const AppDellaCorsa& app, const std::string& nome) {
    const std::string basso = minuscolo(nome);
    // The tools' names are refused before the apps are searched, so an installed app of the same
    // name cannot claim a tool's folder.
    if (basso.size() < limiti::lunghezzaNomeCacheXdg || nomeDegliStrumentiInCache(basso)) return std::nullopt;
    if (auto marchio = appDelMarchio(app, basso)) return marchio;
    const auto ids = appCheSiChiamano(app, basso);
    if (ids.size() != 1) return std::nullopt;
    return trovata(ids.front(), app.diVoce.at(ids.front()));
}

std::optional<std::string> browserDellaCacheXdg(const std::string& nome) {
    const std::string basso = minuscolo(nome);
    for (const auto& marchio : cartelleDeiMarchi)
        if (marchio.cartella == basso) return std::string(marchio.browser);
    return std::nullopt;
}

bool cacheDelDesktop(const std::string& nome) { return minuscolo(nome) == "thumbnails"; }

std::optional<std::string> appNotaDellaCacheXdg(const std::string& nome) {
    const std::string basso = minuscolo(nome);
    for (const auto& c : cacheDiAppNote)
        if (c.cartella == basso) return std::string(c.app);
    return std::nullopt;
}

// Both paths are brought to the same form first, so that a link or a trailing slash does not hide
// a match.
bool tieneCacheDiVelto(const std::string& percorso) {
    const std::string cartella = standard(percorso);
    const std::string velto = standard(luoghi().cacheApp());
    // The added slash keeps siblings apart: "/home/u/.cache/vel" does not hold
    // "/home/u/.cache/velto".
    return velto == cartella || velto.starts_with(cartella + "/");
}

}  // namespace velto
