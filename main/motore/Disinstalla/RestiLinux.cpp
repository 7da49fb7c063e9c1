// Where an app keeps its data on Linux: the
// XDG folders of settings, data, state and caches, Flatpak's per-app folders,
// and the autostart entries and user units that start the app's program.
#include <array>
#include <string_view>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/LuoghiLinux.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Disinstalla/StatoRicerca.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Disinstalla {
namespace {

namespace cat = categorieResto;

// Entries that many programs share, whatever an app is called.
const std::set<std::string>& nomiCondivisi() {
    static const std::set<std::string> nomi{
        "autostart", "systemd", "applications", "icons", "flatpak", "trash", "keyrings", "mime", "fonts", "themes",
        "menus", "dconf", "gtk-2.0", "gtk-3.0", "gtk-4.0", "pulse", "user-dirs.dirs", "user-dirs.locale",
        "mimeapps.list", "recently-used.xbel", "environment.d", "fontconfig", "desktop-directories", "sounds",
        "gnome-session", "xdg-desktop-portal", "ibus", "velto"};
    return nomi;
}

// "-desktop" last: Electron apps keep their settings in "~/.config/<name>-desktop".
std::string senzaFinaliLinux(const std::string& nome) {
    return senzaFinali(minuscolo(nome), {".plist", ".savedstate", ".binarycookies", ".log", ".db", ".conf", ".ini",
                                        ".json", ".desktop", ".service", "-desktop"});
}

Corrispondenza corrispondenzaLinux(const std::string& nome, const std::vector<std::string>& id) {
    const auto c = corrispondenzaId(nome, id);
    if (c == Corrispondenza::piena) return c;
    // A file named after an identifier ("gimp.conf" for the package gimp) belongs to it.
    const std::string ridotto = senzaFinaliLinux(nome);
    for (const auto& i : id)
        if (ridotto == i) return Corrispondenza::piena;
    return c;
}

void cercaCartelleXdg(StatoRicerca& s) {
    const LuoghiLinux l = luoghiLinux();
    struct Luogo {
        const std::string& cartella;
        std::string_view categoria;
        bool perNome;
        bool personale;
    };
    const std::array<Luogo, 5> luoghiXdg{{{l.config, cat::datiApp, true, true},
                                         {l.dati, cat::datiApp, true, true},
                                         {l.stato, cat::datiApp, true, false},
                                         {l.cache, cat::cache, true, false},
                                         {l.contenitori, cat::contenitoreApp, false, true}}};
    for (const auto& luogo : luoghiXdg) {
        for (const auto& n : elencaCartella(luogo.cartella)) {
            if (n.starts_with(".") || nomiCondivisi().contains(minuscolo(n))) continue;
            const std::string percorso = luogo.cartella + "/" + n;
            if (const auto c = corrispondenzaLinux(n, s.id); c != Corrispondenza::nessuna) {
                aggiungiResto(s, {percorso, luogo.categoria, luogo.personale, {}, false, c == Corrispondenza::soloNome});
                continue;
            }
            if (luogo.perNome && s.nomi.contains(soloLettereECifre(senzaFinaliLinux(n))))
                aggiungiResto(s, {percorso, luogo.categoria, luogo.personale, {}, false, true});
        }
    }
}

bool avviaLApp(const StatoRicerca& s, const std::string& exec) {
    const auto programma = programmaDiExec(exec);
    if (!programma) return false;
    const AppDaTogliere& app = s.app;
    for (const std::string& percorso : {app.percorso, percorsoSulSistema(app.percorso)})
        if (*programma == percorso || programma->starts_with(percorso + "/")) return true;
    if (app.desktop && app.desktop->eseguibile) {
        const std::string& eseguibile = *app.desktop->eseguibile;
        const std::string nome = eseguibile.substr(eseguibile.rfind('/') + 1);
        if (*programma == eseguibile || *programma == nome || programma->ends_with("/" + nome)) return true;
    }
    // Flatpak starts its apps itself: the app's id is one of the words.
    if (app.tipo() == TipoApp::flatpakUtente || app.tipo() == TipoApp::flatpakSistema)
        for (const auto& parola : paroleDiExec(exec))
            if (parola == app.bid) return true;
    return false;
}

void cercaAvvii(StatoRicerca& s, const std::string& cartella, std::string_view fine, std::string_view gruppo,
                std::string_view chiave) {
    for (const auto& n : elencaCartella(cartella)) {
        if (!n.ends_with(fine)) continue;
        const std::string percorso = cartella + "/" + n;
        const auto testo = leggiFileRegolare(percorso, limitiDisinstalla::massimoVoceDesktopByte);
        // A unit's backslashes are its command line's own quoting, read later.
        const auto chiavi = !testo ? std::map<std::string, std::string>{}
                            : fine == ".desktop" ? chiaviDelGruppo(*testo, gruppo)
                                                 : chiaviGrezzeDelGruppo(*testo, gruppo);
        std::string exec;
        if (const auto it = chiavi.find(std::string(chiave)); it != chiavi.end()) exec = it->second;
        // systemd's prefixes that change how the command runs, not which.
        while (!exec.empty() && std::string_view("@-:+!").find(exec.front()) != std::string_view::npos) exec.erase(0, 1);
        const std::string label = fine == ".desktop" ? n.substr(0, n.size() - fine.size()) : n;
        const auto c = corrispondenzaLinux(n, s.id);
        const bool dalProgramma = avviaLApp(s, exec);
        if (c != Corrispondenza::nessuna || dalProgramma)
            aggiungiResto(s, {percorso, fine == ".desktop" ? cat::avvioAllAccesso : cat::servizioAvvio, false, label, false,
                              !dalProgramma && c == Corrispondenza::soloNome});
    }
}

// An AppImage's desktop integration copies its icon into the user's icon
// theme, named as the entry's Icon= says or "appimagekit-<name>": nothing else removes it.
void cercaIconeIntegrazione(StatoRicerca& s) {
    if (s.app.tipo() != TipoApp::appImage) return;
    const std::string& icona = s.app.desktop->icona;
    const std::string tema = luoghiLinux().dati + "/icons/hicolor";
    for (const auto& misura : elencaCartella(tema)) {
        const std::string cartella = tema + "/" + misura + "/apps";
        for (const auto& n : elencaCartella(cartella)) {
            const std::string nome = n.substr(0, n.rfind('.'));
            const bool dellaVoce = !icona.empty() && icona.find('/') == std::string::npos && nome == icona;
            const std::string integrata = nomeDellIntegrazione(nome);
            if (dellaVoce || (!integrata.empty() && corrispondenzaLinux(integrata, s.id) == Corrispondenza::piena))
                aggiungiResto(s, {cartella + "/" + n, cat::installatoInsieme, false, {}, false, false});
        }
    }
}

}  // namespace

void cercaLuoghiLinux(StatoRicerca& s) {
    cercaCartelleXdg(s);
    const LuoghiLinux l = luoghiLinux();
    cercaAvvii(s, l.avvio, ".desktop", "Desktop Entry", "Exec");
    cercaAvvii(s, l.unitaUtente, ".service", "Service", "ExecStart");
    // An AppImage or a program of the home came with an entry of its own, which nothing else removes.
    const auto tipo = s.app.tipo();
    if ((tipo == TipoApp::appImage || tipo == TipoApp::programmaInCasa) &&
        s.app.desktop->fileDesktop.starts_with(luoghi().casa.string() + "/"))
        aggiungiResto(s, {s.app.desktop->fileDesktop, cat::installatoInsieme, false, {}, false, false});
    cercaIconeIntegrazione(s);
}

}  // namespace velto::Disinstalla
