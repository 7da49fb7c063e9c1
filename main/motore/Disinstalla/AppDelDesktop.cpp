/*
 * Turns desktop entries into records of removable apps by joining them with what dpkg-query says
 * of the packages that own them. leggiAppDelDesktop fixes the order: read the entries, ask who
 * owns their files, ask about those owners, then hand all three results to appDaVociDesktop. Paths
 * exist in two forms, as dpkg records them and as they lie under the system root, and the owner
 * map must be keyed by the second. The remaining functions give the names and installed files tied
 * to one app.
 */
#include "motore/Disinstalla/AppDelDesktop.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "motore/Analisi/Interprete.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/LuoghiLinux.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Sistema/Comandi.h"
#include "motore/Sistema/Firmatario.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/StrumentiDiSistema.h"

namespace velto::Disinstalla {
namespace {

// The shells, display managers and package managers of the common desktops.
constexpr std::array<std::string_view, 24> indispensabili{
    "gnome-shell", "gnome-session", "gnome-control-center", "nautilus", "plasma-workspace", "plasma-desktop",
    "systemsettings", "dolphin", "xfce4-session", "xfce4-panel", "xfdesktop4", "cinnamon", "mate-session-manager",
    "lxsession", "lxqt-session", "budgie-desktop", "gdm3", "lightdm", "sddm", "lxdm", "apt", "dpkg", "synaptic",
    "packagekit"};

// Cuts leading spaces and the architecture: " libc6:amd64" becomes "libc6". Without a colon, find
// gives npos and the whole name stays.
std::string senzaArchitettura(std::string nome) {
    while (!nome.empty() && nome.front() == ' ') nome.erase(0, 1);
    return nome.substr(0, nome.find(':'));
}

std::string nomeFile(const std::string& percorso) { return percorso.substr(percorso.rfind('/') + 1); }

std::int64_t byteDi(const std::string& percorso) {
    const auto peso = pesaPercorso(percorso);
    return peso ? peso->liberabile : 0;
}

// The order of the tests decides the kind: a Flatpak id wins over a dpkg owner, and an owner wins
// over the program's path. So a packaged entry that starts an .AppImage file still counts as
// Debian.
std::optional<OrigineDesktop> origineDi(const AppDesktop& voce, const std::map<std::string, std::string>& proprietari) {
    OrigineDesktop o;
    o.idDesktop = voce.id;
    o.fileDesktop = voce.file;
    o.eseguibile = voce.eseguibile;
    o.classeFinestra = voce.classeFinestra;
    o.icona = voce.icona;
    // The closing slash keeps a neighbour out: with a home of /home/ada, /home/adam/tool must not
    // match.
    const std::string casa = luoghi().casa.string() + "/";
    if (voce.flatpak) {
        o.tipo = voce.file.starts_with(luoghiLinux().dati + "/") ? TipoApp::flatpakUtente : TipoApp::flatpakSistema;
        return o;
    }
    if (const auto p = proprietari.find(voce.file); p != proprietari.end()) {
        o.tipo = TipoApp::debian;
        o.debian = p->second;
        return o;
    }
    if (!voce.eseguibile) return std::nullopt;
    // Tested before the home folder, or an AppImage kept there would count as programmaInCasa.
    if (minuscolo(*voce.eseguibile).ends_with(".appimage")) o.tipo = TipoApp::appImage;
    else if (voce.eseguibile->starts_with(casa)) o.tipo = TipoApp::programmaInCasa;
    else return std::nullopt;   // nothing here knows how it came, so nothing can take it away
    return o;
}

std::string cartellaFlatpak(const OrigineDesktop& o, const std::string& id) {
    if (o.tipo == TipoApp::flatpakUtente) return luoghiLinux().dati + "/flatpak/app/" + id;
    return luoghi().diSistema("/var/lib/flatpak/app").string() + "/" + id;
}

}  // namespace

std::map<std::string, std::string> leggiProprietariDpkg(const std::string& uscita, const std::set<std::string>& chiesti) {
    std::map<std::string, std::string> proprietari;
    for (const auto& riga : partiNonVuote(uscita, '\n')) {
        if (riga.starts_with("diversion ") || riga.starts_with("dpkg-query: ")) continue;
        // The colon counts only when a path follows, so the one in "foo:amd64" is passed over. In
        // "foo:amd64, bar: /usr/x" the match is the colon after bar, and separa + 2 lands on the
        // slash.
        const auto separa = riga.find(": /");
        if (separa == std::string::npos || separa == 0) continue;
        const std::string percorso = riga.substr(separa + 2);
        if (!chiesti.contains(percorso)) continue;
        // Only the first owner is kept. Taking the smaller position ignores a comma inside the
        // path, which lies past separa; with no comma, npos loses to separa.
        const std::string primo = senzaArchitettura(riga.substr(0, std::min(riga.find(','), separa)));
        if (!primo.empty()) proprietari.emplace(percorso, primo);
    }
    return proprietari;
}

std::map<std::string, PacchettoDebian> leggiPacchettiDpkg(const std::string& uscita) {
    std::map<std::string, PacchettoDebian> pacchetti;
    for (const auto& riga : partiNonVuote(uscita, '\n')) {
        std::array<std::string, 4> campi;
        std::size_t i = 0, n = 0;
        // i may equal the line's length, so an empty last field still counts: "a\tb\tc\t" gives
        // four fields, while "a\tb\tc" stops at three and is dropped below.
        for (; n < campi.size() && i <= riga.size(); ++n) {
            const std::size_t fine = std::min(riga.find('\t', i), riga.size());
            campi[n] = riga.substr(i, fine - i);
            i = fine + 1;
        }
        if (n < campi.size() || campi[0].empty() || campi[0].find(' ') != std::string::npos) continue;
        PacchettoDebian p{campi[1], campi[2], 0};
        std::int64_t kib = 0;
        const auto [fine, errore] = std::from_chars(campi[3].data(), campi[3].data() + campi[3].size(), kib);
        // The declared size is in KiB: 2048 becomes 2097152 bytes. The cap of 2^40 keeps the
        // product below 2^50, so it cannot overflow. A missing, negative or larger size leaves 0,
        // and the package is still listed.
        if (errore == std::errc() && kib >= 0 && kib < (std::int64_t{1} << 40)) p.byte = kib * 1024;
        pacchetti.emplace(senzaArchitettura(campi[0]), p);
    }
    return pacchetti;
}

bool pacchettoIndispensabile(const std::string& nome, const PacchettoDebian& pacchetto) {
    if (pacchetto.priorita == "required" || pacchetto.priorita == "important" || pacchetto.priorita == "standard")
        return true;
    return std::find(indispensabili.begin(), indispensabili.end(), nome) != indispensabili.end();
}

// Looks up voce.file in proprietari and the owner's name, without architecture, in pacchetti, so
// both maps must use those very spellings.
std::vector<AppDaTogliere> appDaVociDesktop(const std::vector<AppDesktop>& voci,
                                            const std::map<std::string, std::string>& proprietari,
                                            const std::map<std::string, PacchettoDebian>& pacchetti) {
    std::vector<AppDaTogliere> app;
    const NomiDelleApp nomi(voci);
    for (const auto& voce : voci) {
        if (voce.nascosta) continue;
        auto origine = origineDi(voce, proprietari);
        if (!origine) continue;
        AppDaTogliere a;
        a.nome = nomi.di(voce);
        a.bid = voce.flatpak.value_or(voce.id);
        if (origine->tipo == TipoApp::debian) {
            const auto p = pacchetti.find(*origine->debian);
            const PacchettoDebian dati = p == pacchetti.end() ? PacchettoDebian{} : p->second;
            // A package dpkg does not describe cannot be judged: it stays.
            if (p == pacchetti.end() || pacchettoIndispensabile(*origine->debian, dati)) continue;
            a.percorso = voce.file;
            a.versione = dati.versione;
            a.byte = dati.byte;
            a.diSistema = true;
        } else if (origine->tipo == TipoApp::flatpakUtente || origine->tipo == TipoApp::flatpakSistema) {
            a.percorso = cartellaFlatpak(*origine, a.bid);
            a.byte = byteDi(a.percorso);
            a.diSistema = origine->tipo == TipoApp::flatpakSistema;
        } else {
            // origineDi gives the two remaining kinds only after checking that eseguibile is
            // present, so the dereference holds.
            a.percorso = *origine->eseguibile;
            a.byte = byteDi(a.percorso);
        }
        if (appProtetta(a.bid, a.percorso)) continue;
        // A reverse-DNS id names its vendor; a plain package name does not.
        if (a.bid.find('.') != std::string::npos) a.casa = ricavaCasa("", a.bid);
        a.desktop = std::move(origine);
        app.push_back(std::move(a));
    }
    return app;
}

std::vector<AppDaTogliere> leggiAppDelDesktop() {
    const auto voci = leggiAppDesktop();
    std::set<std::string> chiesti;
    std::vector<std::string> argomenti{"-S"};
    for (const auto& v : voci) {
        if (v.flatpak) continue;
        // dpkg knows files by their path on the installed system, without the system root. The set
        // drops repeats, so each path is asked once.
        const std::string sulSistema = percorsoSulSistema(v.file);
        if (chiesti.insert(sulSistema).second) argomenti.push_back(sulSistema);
    }
    const std::string dpkg = strumentiDiSistema::dpkgQuery;   // taken under the system root by the runner
    std::map<std::string, std::string> proprietari;
    if (argomenti.size() > 1) {
        // Puts the system root back so that the keys equal voce.file again; left as dpkg wrote
        // them, they would not match under another root.
        for (const auto& [percorso, pacchetto] : leggiProprietariDpkg(eseguiComando(dpkg, argomenti), chiesti))
            proprietari.emplace(luoghi().diSistema(percorso).string(), pacchetto);
    }
    // leggiPacchettiDpkg relies on these tabs and this order of fields: change both together. The
    // "--" ends the options, so a package name cannot be read as one.
    std::vector<std::string> richiesta{"-W", "-f=${Package}\t${Priority}\t${Version}\t${Installed-Size}\n", "--"};
    std::set<std::string> nomi;
    for (const auto& [percorso, pacchetto] : proprietari)
        if (nomi.insert(pacchetto).second) richiesta.push_back(pacchetto);
    std::map<std::string, PacchettoDebian> pacchetti;
    if (!nomi.empty()) pacchetti = leggiPacchettiDpkg(eseguiComando(dpkg, richiesta));
    return appDaVociDesktop(voci, proprietari, pacchetti);
}

// Length and generic words are judged on letters and digits alone, so "a-b" counts as two
// characters; the interpreter test sees the name as given.
bool nomeCheIdentifica(const std::string& nome) {
    const std::string ridotto = soloLettereECifre(nome);
    return ridotto.size() >= limitiDisinstalla::minimoCaratteriNome && !paroleGeneriche().contains(ridotto) &&
           !eInterprete(nome);
}

// The set removes repeats and sorts. With idDesktop "org.foo.Bar", package "foo-bar", program
// "/usr/bin/foo-bar" and bid "org.foo.Bar", the result is just "foo-bar".
std::vector<std::string> idDellAppDesktop(const OrigineDesktop& origine, const std::string& bid) {
    std::set<std::string> id{minuscolo(origine.idDesktop)};
    if (origine.debian) id.insert(minuscolo(*origine.debian));
    if (origine.eseguibile && !eInterprete(minuscolo(nomeFile(*origine.eseguibile))))
        id.insert(minuscolo(nomeFile(*origine.eseguibile)));
    // The names the entry itself declares: its windows' class, and for an
    // AppImage the one its integration wrote. The AppImage's file name is only
    // a name (anyone may call a file "chromium.AppImage"): it identifies nothing.
    std::vector<std::string> dichiarati;
    if (origine.classeFinestra) dichiarati.push_back(minuscolo(*origine.classeFinestra));
    if (origine.tipo == TipoApp::appImage) dichiarati.push_back(nomeDellIntegrazione(origine.idDesktop));
    for (auto& d : dichiarati)
        if (nomeCheIdentifica(d)) id.insert(std::move(d));
    id.erase("");
    id.erase(minuscolo(bid));
    return {id.begin(), id.end()};
}

// An empty name or one starting with a dash yields an empty set before any command runs. dpkg -L
// lists folders too, even shared ones such as /usr, so the set holds more than plain files.
std::set<std::string> fileDelPacchettoDebian(const std::string& pacchetto) {
    std::set<std::string> file;
    if (pacchetto.empty() || pacchetto.front() == '-') return file;
    const std::string dpkg = strumentiDiSistema::dpkgQuery;   // taken under the system root by the runner
    for (const auto& riga : partiNonVuote(eseguiComando(dpkg, {"-L", "--", pacchetto}), '\n'))
        if (riga.front() == '/') file.insert(luoghi().diSistema(riga).string());
    return file;
}

}  // namespace velto::Disinstalla
