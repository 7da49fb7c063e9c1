/*
 * Runs apt and flatpak to learn which installed packages have a newer version, turns their text
 * output into maps keyed by package name or app id, and dates the local lists by the files'
 * modification times. leggiVersioniNote gathers all this into one VersioniNote, and
 * aggiornamentiDelDesktop builds the records by lookups in it, without running a tool. The maps
 * are filled only when the tool's flag is true, so dalPacchetto checks the flag first: an empty
 * map alone could also mean that no update is known.
 */
#include "motore/Aggiornamenti/PacchettiAggiornabili.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/StrumentiDiSistema.h"

namespace velto::Aggiornamenti {
namespace fs = std::filesystem;
namespace {

// apt and flatpak read local files; a tool still busy after this is stuck on a lock.
constexpr std::chrono::seconds attesaStrumento{20};

std::vector<std::string> righe(const std::string& testo) {
    std::vector<std::string> r;
    std::istringstream in(testo);
    for (std::string riga; std::getline(in, riga);) r.push_back(riga);
    return r;
}

EsitoComando chiedi(const std::string& strumento, const std::vector<std::string>& argomenti) {
    return eseguiComandoEntro(strumento, argomenti, attesaStrumento);
}

}  // namespace

std::map<std::string, std::string> leggiAptAggiornabili(const std::string& uscita) {
    std::map<std::string, std::string> nuove;
    for (const std::string& riga : righe(uscita)) {
        if (riga.find("[upgradable from:") == std::string::npos) continue;
        const auto barra = riga.find('/'), spazio = riga.find(' ');
        // The slash must end the name before the first blank; a line shaped otherwise is passed
        // over.
        if (barra == std::string::npos || spazio == std::string::npos || barra > spazio) continue;
        const auto fineVersione = riga.find(' ', spazio + 1);
        if (fineVersione == std::string::npos) continue;
        std::string pacchetto = riga.substr(0, barra);
        if (const auto due = pacchetto.find(':'); due != std::string::npos) pacchetto.resize(due);
        // In "vim/stable 2:9.1 amd64 [upgradable from: 2:9.0]" barra is 3, spazio 10 and
        // fineVersione 16, so five characters from 11 give "2:9.1"; the epoch's colon stays, as
        // only the package name is cut at one.
        const std::string versione = riga.substr(spazio + 1, fineVersione - spazio - 1);
        if (!pacchetto.empty() && !versione.empty()) nuove[pacchetto] = versione;
    }
    return nuove;
}

std::map<std::string, std::string> leggiColonneFlatpak(const std::string& uscita) {
    std::map<std::string, std::string> versioni;
    for (const std::string& riga : righe(uscita)) {
        const auto tab = riga.find('\t');
        const std::string id = riga.substr(0, tab);
        // An app id has at least two dots and no blanks: anything else is a message.
        if (id.find(' ') != std::string::npos || std::count(id.begin(), id.end(), '.') < 2) continue;
        // emplace keeps the first line of a repeated id, unlike the apt map, where the last one
        // wins.
        versioni.emplace(id, tab == std::string::npos ? "" : riga.substr(tab + 1));
    }
    return versioni;
}

VersioniNote leggiVersioniNote() {
    VersioniNote note;
    const auto apt = chiedi(strumentiDiSistema::apt, {"list", "--upgradable"});
    note.apt = apt.stato == 0;
    if (note.apt) note.aptNuove = leggiAptAggiornabili(apt.uscita);
    const std::string flatpak = strumentiDiSistema::flatpak;
    const auto installate = chiedi(flatpak, {"list", "--app", "--columns=application,version"});
    const auto nuove = chiedi(flatpak, {"remote-ls", "--updates", "--cached", "--app", "--columns=application,version"});
    // Both lists must have come: the update's version is compared with the installed one, so one
    // failure discards both.
    note.flatpak = installate.stato == 0 && nuove.stato == 0;
    if (note.flatpak) {
        note.flatpakInstallate = leggiColonneFlatpak(installate.uscita);
        note.flatpakNuove = leggiColonneFlatpak(nuove.uscita);
    }
    if (note.apt) note.aptAggiornati = quandoElenchiApt();
    if (note.flatpak) note.flatpakAggiornati = quandoElenchiFlatpak();
    return note;
}

namespace {

// The later of `migliore` and the file's last change; a link is not followed.
void piuRecente(const fs::path& file, std::optional<Orologio::Istante>& migliore) {
    struct stat st{};
    // A missing file, a directory or a link leaves migliore as it was.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // The nanoseconds are added so that two changes within the same second can still be told
    // apart.
    const Orologio::Istante quando = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) +
                                     std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                         std::chrono::nanoseconds(st.st_mtim.tv_nsec));
    if (!migliore || quando > *migliore) migliore = quando;
}

}  // namespace

std::optional<Orologio::Istante> quandoElenchiApt() {
    std::optional<Orologio::Istante> quando;
    piuRecente(luoghi().diSistema("/var/lib/apt/periodic/update-success-stamp"), quando);
    std::error_code e;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the stamp's time remains if there was one.
    for (const auto& voce : fs::directory_iterator(luoghi().diSistema("/var/lib/apt/lists"), e))
        if (voce.path().filename() != "lock") piuRecente(voce.path(), quando);   // taken by every apt run
    return quando;
}

std::optional<Orologio::Istante> quandoElenchiFlatpak() {
    std::optional<Orologio::Istante> quando;
    for (const fs::path& installazione : {luoghi().diSistema("/var/lib/flatpak"), luoghi().cartellaDati() / "flatpak"}) {
        // appstream/<remote>/<arch>/.timestamp, touched each time the remote's data are fetched.
        std::error_code e;
        for (const auto& remoto : fs::directory_iterator(installazione / "appstream", e)) {
            std::error_code e2;
            // Each remote has its own error code, so one that cannot be opened adds nothing and
            // the others still count.
            for (const auto& arch : fs::directory_iterator(remoto.path(), e2)) piuRecente(arch.path() / ".timestamp", quando);
        }
    }
    return quando;
}

namespace {

std::string trova(const std::map<std::string, std::string>& m, const std::string& chiave, const std::string& altrimenti) {
    const auto v = m.find(chiave);
    return v == m.end() ? altrimenti : v->second;
}

// app.desktop must hold a value; aggiornamentiDelDesktop filters out the apps without one.
Aggiornamento dalPacchetto(const AppDaTogliere& app, const VersioniNote& note) {
    Aggiornamento a{app.percorso, app.nome, app.versione, std::nullopt, Aggiornamento::Fonte::propria, std::nullopt};
    const OrigineDesktop& origine = *app.desktop;
    const bool flatpak = app.tipo() == TipoApp::flatpakUtente || app.tipo() == TipoApp::flatpakSistema;
    if (app.tipo() == TipoApp::debian && note.apt && origine.debian) {
        a.versioniDebian = true;
        // A package apt does not list gets its installed version again, which tells an app found
        // current from one no tool answered for, where nuova stays absent.
        a.nuova = trova(note.aptNuove, *origine.debian, a.installata);
    } else if (flatpak && note.flatpak) {
        // The installed version is set first because the next line falls back on it: with 1.2
        // installed and no update listed, both become 1.2.
        a.installata = trova(note.flatpakInstallate, app.bid, a.installata);
        a.nuova = trova(note.flatpakNuove, app.bid, a.installata);
    } else {
        return a;
    }
    a.fonte = Aggiornamento::Fonte::appStore;
    a.novita = "appstream://" + (flatpak ? app.bid : origine.idDesktop);
    return a;
}

}  // namespace

std::vector<Aggiornamento> aggiornamentiDelDesktop(const std::vector<AppDaTogliere>& app, const VersioniNote& note) {
    std::vector<Aggiornamento> elenco;
    for (const AppDaTogliere& a : app)
        if (a.desktop) elenco.push_back(dalPacchetto(a, note));
    return elenco;
}

}  // namespace velto::Aggiornamenti
