// An app the user dropped in the Trash: what it left behind, offered
// once it is clear the app is gone and the leftovers are worth the offer.
#include <algorithm>
#include <filesystem>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Disinstalla/AppDelDesktop.h"
#include "motore/Disinstalla/CestinateDaVelto.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/InfoPlist.h"
#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/LuoghiLinux.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/InfoCestino.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Minuscolo.h"

namespace velto::Disinstalla {
namespace {

namespace fs = std::filesystem;

std::optional<Disinstallazione> conRestiBastanti(Disinstallazione trovata) {
    std::int64_t byte = 0;
    for (const auto& r : trovata.resti) byte += r.byte;
    if (trovata.resti.empty() || byte < limitiDisinstalla::minimoCestinoByte) return std::nullopt;
    return trovata;
}

// Where an item of the Trash lay before, as its record says; nothing when unknown.
std::optional<std::string> percorsoPrimaDelCestino(const std::string& nelCestino) {
    const fs::path p(nelCestino);
    if (p.parent_path().filename() != "files") return std::nullopt;
    const fs::path record = p.parent_path().parent_path() / "info" / (p.filename().string() + ".trashinfo");
    const auto testo = leggiFileRegolare(record.string(), limitiDisinstalla::massimoVoceDesktopByte);
    auto prima = testo ? percorsoDalCestino(*testo) : std::nullopt;
    if (!prima || !prima->starts_with('/')) return std::nullopt;
    return prima;
}

// The user's desktop entry that starts the file the AppImage was (its
// integration's): the entry and the icons it names are leftovers too, and its
// name is the app's, as the uninstaller's list and every other view call it.
std::optional<std::string> voceDellIntegrazione(OrigineDesktop& o, const std::string& programma) {
    const std::string cartella = luoghiLinux().dati + "/applications";
    for (const auto& n : elencaCartella(cartella)) {
        if (!n.ends_with(".desktop")) continue;
        const auto testo = leggiFileRegolare(cartella + "/" + n, limitiDisinstalla::massimoVoceDesktopByte);
        if (!testo) continue;
        const auto chiavi = chiaviDelGruppo(*testo, "Desktop Entry");
        const auto exec = chiavi.find("Exec");
        if (exec == chiavi.end() || programmaDiExec(exec->second) != programma) continue;
        o.idDesktop = n.substr(0, n.size() - std::string_view(".desktop").size());
        o.fileDesktop = cartella + "/" + n;
        if (const auto i = chiavi.find("Icon"); i != chiavi.end()) o.icona = i->second;
        if (const auto c = chiavi.find("StartupWMClass"); c != chiavi.end()) o.classeFinestra = c->second;
        const auto voce = leggiVoceDesktop(*testo, o.idDesktop, o.fileDesktop);
        if (!voce || voce->nome.empty() || voce->nome == o.idDesktop) return std::nullopt;
        return NomiDelleApp::delDesktop().di(*voce);
    }
    return std::nullopt;
}

// Another AppImage of the same app where this one lay: an update that
// replaced the old file, not an app that left.
bool altraCopiaAccanto(const std::string& prima, const std::string& id) {
    for (const auto& n : elencaCartella(fs::path(prima).parent_path().string()))
        if (minuscolo(n).ends_with(".appimage") && minuscolo(nomeMostratoDellAppImage(n)) == id) return true;
    return false;
}

// An AppImage is the whole app in one file: its name is the file's without
// version, architecture and extension, and its leftovers answer to that name
// as they do when the uninstaller removes an AppImage it lists.
std::optional<Disinstallazione> leggiAppImageCestinata(const std::string& percorso) {
    if (!haTipoFile(percorso, TipoFile::normale)) return std::nullopt;
    AppDaTogliere app;
    app.percorso = percorso;
    app.nome = nomeMostratoDellAppImage(percorso);
    app.bid = minuscolo(app.nome);
    // A name too short or too common could be any program's data.
    if (!nomeCheIdentifica(app.bid) || appProtetta(app.bid, percorso)) return std::nullopt;
    const auto prima = percorsoPrimaDelCestino(percorso);
    if (prima && altraCopiaAccanto(*prima, app.bid)) return std::nullopt;
    auto installate = idDelleAppInstallate();
    for (const auto& i : installate)
        if (std::find(i.id.begin(), i.id.end(), app.bid) != i.id.end()) return std::nullopt;   // still installed
    OrigineDesktop o;
    o.tipo = TipoApp::appImage;
    o.eseguibile = prima.value_or(percorso);
    const auto nomeDellaVoce = prima ? voceDellIntegrazione(o, *prima) : std::nullopt;
    app.desktop = std::move(o);
    // The leftovers answer to the file's name, as when the uninstaller removes
    // it; the person reads the name the desktop shows.
    auto trovata = conRestiBastanti(cercaResti(app, installate));
    if (trovata && nomeDellaVoce) trovata->app.nome = *nomeDellaVoce;
    return trovata;
}

}  // namespace

std::optional<Disinstallazione> leggiAppCestinata(const std::string& percorso) {
    if (cestinataDaVelto(percorso)) return std::nullopt;   // its leftovers are what the person kept
    if (minuscolo(percorso).ends_with(".appimage")) return leggiAppImageCestinata(percorso);
    const auto info = leggiDizionarioPlist(percorso + "/Contents/Info.plist");
    if (!info) return std::nullopt;
    const auto bid = testoDelPlist(*info, "CFBundleIdentifier");
    if (!bid || bid->empty() || appProtetta(*bid, percorso)) return std::nullopt;
    for (const auto& installata : trovaPacchettiApp())
        if (idDelPacchetto(installata) == *bid) return std::nullopt;   // still installed, under any name

    AppDaTogliere app;
    app.percorso = percorso;
    app.nome = nomeDaPercorsoApp(percorso);
    app.bid = *bid;
    app.versione = testoDelPlist(*info, "CFBundleShortVersionString").value_or("");
    return conRestiBastanti(cercaResti(app));
}

}  // namespace velto::Disinstalla
