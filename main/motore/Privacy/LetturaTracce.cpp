// Reading the traces: which of the known files exist and what deleting them frees.
#include <sys/stat.h>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Privacy/Privacy.h"
#include "motore/Privacy/TestiPrivacy.h"

namespace velto::Privacy {
namespace {

using Tipo = VocePrivacy::Tipo;
// A Chromium browser's traces are appended in this order. Each kind listed must be a key of
// fileChromium(), whose at() throws otherwise; recenti has no key there.
constexpr Tipo tipiBrowser[] = {Tipo::cronologia, Tipo::cookie, Tipo::datiSiti};

// lstat looks at the entry itself, so a link is refused even when its target exists. Folders pass
// as well as files, since site data is mostly folders, and a failed lstat counts as absent.
bool entrataPropria(const std::string& percorso) {
    struct stat st{};
    return ::lstat(percorso.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
}

// Stricter than entrataPropria: loose files beside the Firefox profiles are refused too.
bool cartellaPropria(const std::string& percorso) {
    struct stat st{};
    return ::lstat(percorso.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Safari's places are fixed, with no profiles to search for. Cookies and site data are looked for
// both in the app's container and outside it, and aggiungiVoce drops whichever places do not
// exist.
void aggiungiSafari(const std::string& casa, const Browser& b, std::vector<VocePrivacy>& voci) {
    const std::string radice = casa + "/" + b.radice;
    const std::string contenitore = casa + "/Library/Containers/com.apple.Safari/Data/Library";
    std::vector<std::string> cronologia;
    // The -wal file can hold visits SQLite has not yet written into History.db, so it has to go
    // with the database.
    for (const char* n : {"History.db", "History.db-wal", "History.db-shm", "Downloads.plist", "RecentlyClosedTabs.plist"})
        cronologia.push_back(radice + "/" + n);
    aggiungiVoce(&b, Tipo::cronologia, cronologia, voci);
    aggiungiVoce(&b, Tipo::cookie,
                 {contenitore + "/Cookies/Cookies.binarycookies", casa + "/Library/Cookies/Cookies.binarycookies"}, voci);
    aggiungiVoce(&b, Tipo::datiSiti, {contenitore + "/WebKit/WebsiteData", radice + "/LocalStorage", radice + "/Databases"},
                 voci);
}

// Profiles of all the roots are gathered first, so a browser gets at most one trace per kind
// however many profiles it has. Two profiles and the four cookie names make eight candidates for a
// single Cookie trace.
void aggiungiChromium(const std::string& casa, const Browser& b, std::vector<VocePrivacy>& voci) {
    std::vector<std::string> profili;
    for (const std::string& r : radiciDelBrowser(casa, b))
        for (std::string& p : profiliChromium(r)) profili.push_back(std::move(p));
    for (const Tipo t : tipiBrowser) {
        std::vector<std::string> candidati;
        for (const std::string& p : profili)
            for (const std::string& nome : fileChromium().at(t)) candidati.push_back(p + "/" + nome);
        aggiungiVoce(&b, t, candidati, voci);
    }
}

// Any real folder under a root is tried as a profile, whatever its name; one holding none of these
// files adds nothing. No history trace is made: Firefox keeps history and bookmarks together in
// places.sqlite, so deleting that file would take the bookmarks too.
void aggiungiFirefox(const std::string& casa, const Browser& b, std::vector<VocePrivacy>& voci) {
    std::vector<std::string> profili;
    for (const std::string& r : radiciDelBrowser(casa, b))
        for (const std::string& nome : elencaCartella(r))
            if (cartellaPropria(r + "/" + nome)) profili.push_back(r + "/" + nome);
    const std::pair<Tipo, std::vector<std::string>> tipi[] = {
        {Tipo::cookie, {"cookies.sqlite", "cookies.sqlite-wal", "cookies.sqlite-shm"}},
        {Tipo::datiSiti, {"storage/default", "webappsstore.sqlite", "webappsstore.sqlite-wal"}},
    };
    for (const auto& [tipo, nomi] : tipi) {
        std::vector<std::string> candidati;
        for (const std::string& p : profili)
            for (const std::string& n : nomi) candidati.push_back(p + "/" + n);
        aggiungiVoce(&b, tipo, candidati, voci);
    }
}

void aggiungiRecenti(const std::string& casa, std::vector<VocePrivacy>& voci) {
    const std::string condivisi = casa + "/Library/Application Support/com.apple.sharedfilelist";
    const std::string perApp = condivisi + "/com.apple.LSSharedFileList.ApplicationRecentDocuments";
    std::vector<std::string> candidati;
    // The per-app lists have no fixed names, so the folder is listed and filtered by suffix; the
    // shared lists below are named outright.
    for (const std::string& nome : elencaCartella(perApp))
        if (nome.ends_with(".sfl3") || nome.ends_with(".sfl2")) candidati.push_back(perApp + "/" + nome);
    for (const char* n : {"com.apple.LSSharedFileList.RecentApplications.sfl3",
                          "com.apple.LSSharedFileList.RecentDocuments.sfl3",
                          "com.apple.LSSharedFileList.RecentServers.sfl3", "com.apple.LSSharedFileList.RecentHosts.sfl3",
                          "com.apple.LSSharedFileList.RecentApplications.sfl2",
                          "com.apple.LSSharedFileList.RecentDocuments.sfl2"})
        candidati.push_back(condivisi + "/" + n);
    // The desktop's own list of recent files on Linux.
    candidati.push_back(casa + "/" + fileRecentiLinux);
    // Without a browser the trace goes to the desktop's group and carries no bundle, so togli
    // makes no running check for it.
    aggiungiVoce(nullptr, Tipo::recenti, candidati, voci);
}

}  // namespace

// The space in the prefix matters: "Profile 1" is taken, "Profiles" is not.
std::vector<std::string> profiliChromium(const std::string& radice) {
    std::vector<std::string> profili;
    for (const std::string& nome : elencaCartella(radice)) {
        if (nome != "Default" && !nome.starts_with("Profile ")) continue;
        const std::string p = radice + "/" + nome;
        // A linked profile would have its files read (and later removed) wherever the link points.
        struct stat st{};
        // A failed lstat does not skip the folder, because aggiungiVoce still checks each file in
        // it.
        if (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) continue;
        profili.push_back(p);
    }
    return profili;
}

// Candidates should be distinct, as a repeated path would be kept and weighed twice.
void aggiungiVoce(const Browser* browser, VocePrivacy::Tipo tipo, const std::vector<std::string>& candidati,
                  std::vector<VocePrivacy>& voci) {
    VocePrivacy v;
    for (const std::string& c : candidati)
        if (entrataPropria(c)) v.percorsi.push_back(c);
    // This return keeps percorsi from ever being empty in a trace made here.
    if (v.percorsi.empty()) return;
    // A path that cannot be weighed stays in the trace but adds no bytes, so removal may free more
    // than the figure shown.
    for (const std::string& p : v.percorsi)
        if (const auto peso = pesaPercorso(p)) v.byte += peso->liberabile;
    v.gruppo = browser ? browser->nome : gruppoRecentiDelDesktop;
    if (browser) v.bundle = browser->bundle;
    v.tipo = tipo;
    std::tie(v.titolo, v.spiegazione) =
        testi(browser ? std::optional<std::string>(browser->nome) : std::nullopt, tipo);
    voci.push_back(std::move(v));
}

// Traces follow the order of the browser table, with the desktop's recent items last. Paths begin
// with `casa` exactly as given, and togli needs the same text, since it skips that prefix by
// length and compares places literally.
std::vector<VocePrivacy> leggi(const std::string& casa) {
    std::vector<VocePrivacy> voci;
    for (const Browser& b : browser()) {
        switch (b.famiglia) {
            case Browser::Famiglia::safari: aggiungiSafari(casa, b, voci); break;
            case Browser::Famiglia::chromium: aggiungiChromium(casa, b, voci); break;
            case Browser::Famiglia::firefox: aggiungiFirefox(casa, b, voci); break;
        }
    }
    aggiungiRecenti(casa, voci);
    return voci;
}

}  // namespace velto::Privacy
