/*
 * Builds the list of paths an antivirus scan will read, according to its mode. fileDaControllare
 * fills one ListaFile with the places common to the modes (start-up folders, arrivals, programs of
 * services and running ones), then with those of the mode; raccogliDaCartella walks the folders
 * and filters by age and size. ListaFile drops equal paths as they come, and togliDoppioni later
 * drops different paths to the same file, before Velto's own programs are taken out. Folders of
 * the home that do not open are gathered on the side for the caller.
 */
#include "motore/Antivirus/FileDaControllare.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/Momento.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/CartelleTemporanee.h"
#include "motore/Antivirus/Collegamenti.h"
#include "motore/Antivirus/ControlliDellaScansione.h"
#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/ScansioneAntivirus.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "piattaforma/CartelleUtente.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace fs = std::filesystem;
using namespace limitiAntivirus;

namespace {

bool eseguibile(const struct stat& s) { return (s.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0; }

std::string diSistema(std::string_view p) { return luoghi().diSistema(p).string(); }
std::string inCasa(std::string_view p) { return luoghi().inCasa(p).string(); }

// A link met on a walk is read for what it leads to when that is a regular
// file inside the places Velto reads, by its final real path and under the
// walk's own rules of age and size; the quarantine is never read again.
void dalCollegamento(const std::string& percorso, std::optional<double> piuVecchio, std::optional<std::int64_t> soglia,
                     ListaFile& lista) {
    const auto c = leggiCollegamento(percorso);
    if (!c || c->dove != Collegamento::Dove::file) return;
    struct stat s {};
    // The real path is examined with lstat, so if a link has taken its place since it was
    // resolved, it is refused.
    if (lstat(c->reale.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return;
    if (dentroCartella(c->reale, luoghi().quarantenaUtente().string())) return;
    if (piuVecchio && static_cast<double>(s.st_mtime) < *piuVecchio) return;
    // Either name can mark a script: a link called run.sh to a file without extension counts, and
    // so does a link without extension to run.sh.
    const bool copione = haEstensioneCopione(percorso) || haEstensioneCopione(c->reale);
    if (soglia && s.st_size >= *soglia && !eseguibile(s) && !copione) return;
    lista.aggiungi(c->reale);
}

double limiteTrentaGiorni() { return Momento::adesso().secondiDal1970() - etaMassimaArriviSecondi; }

// The desktop's own files that are small or can run, not older than
// `piuVecchio` when given; not recursive (its folders are the home walk's).
void scrivaniaInCima(std::optional<double> piuVecchio, ListaFile& lista) {
    for (const fs::path& cartella : cartelleUtente(luoghi(), CartellaUtente::scrivania)) {
        const std::string scrivania = cartella.string();
        for (const std::string& nome : elencaCartella(scrivania)) {
            const std::string p = scrivania + "/" + nome;
            struct stat s {};
            if (lstat(p.c_str(), &s) != 0) continue;
            if (S_ISLNK(s.st_mode)) dalCollegamento(p, piuVecchio, sogliaArriviByte, lista);
            if (!S_ISREG(s.st_mode)) continue;
            if (piuVecchio && static_cast<double>(s.st_mtime) < *piuVecchio) continue;
            if (s.st_size < sogliaArriviByte || eseguibile(s) || haEstensioneCopione(nome)) lista.aggiungi(p);
        }
    }
}

// Apps changed in the last 30 days, read only where their programs live.
void appRecenti(double limite, ListaFile& lista) {
    static constexpr const char* dentroApp[] = {"/Contents/MacOS", "/Contents/Library/LaunchServices",
                                                "/Contents/Library/LoginItems", "/Contents/Helpers",
                                                "/Contents/Resources/Scripts"};
    for (const std::string& cartella : {diSistema("/Applications"), inCasa("Applications")})
        for (const std::string& nome : elencaCartella(cartella)) {
            if (!nome.ends_with(".app")) continue;
            const std::string app = cartella + "/" + nome;
            // The date asked for is that of Contents, not of the .app folder. Once it is recent,
            // the programs inside are taken whatever their own age, since no age limit is passed
            // below.
            const auto cambiata = ultimaModifica(app + "/Contents", 1);
            if (!cambiata || cambiata->secondiDal1970() < limite) continue;
            for (const char* sotto : dentroApp) raccogliDaCartella(app + sotto, std::nullopt, 0, lista);
        }
}

void cartelleProfonde(ListaFile& lista) {
    const std::vector<std::string> esclusi{diSistema("/Library/Apple"), inCasa("Library/Developer/CoreSimulator"),
                                           inCasa("Library/Developer/Xcode/iOS DeviceSupport")};
    for (const std::string& radice : {diSistema("/Applications"), inCasa("Applications"), diSistema("/Library"),
                                      inCasa("Library"), diSistema("/opt/homebrew"), diSistema("/usr/local")})
        raccogliDaCartella(radice, std::nullopt, 0, lista, esclusi);
    // Library and Applications were walked above with their exclusions, which a second walk from
    // the home would not apply. The names are matched at the top of the home alone: a Library
    // folder further down is still read.
    static const std::set<std::string> saltati{"Library", "Applications", ".Trash"};
    // The downloads are read with their own size rule in every mode.
    std::set<std::string> scaricati;
    for (const fs::path& c : cartelleUtente(luoghi(), CartellaUtente::scaricati)) scaricati.insert(c.string());
    const std::string casa = luoghi().casa.string();
    // The user's Trash lies in ~/.local/share here, not at the top of the home.
    const std::vector<std::string> cestino{luoghi().cestino().string()};
    for (const std::string& nome : elencaCartella(casa)) {
        const std::string p = casa + "/" + nome;
        if (saltati.contains(nome) || scaricati.contains(p)) continue;
        if (haTipoFile(p, TipoFile::cartella)) raccogliDaCartella(p, std::nullopt, 0, lista, cestino);
    }
}

// Where Linux keeps what starts by itself (desktop autostart entries, systemd
// units of the system and of the user, cron tables) and the programs a person
// installs outside the package manager: read in every mode, as the macOS
// launch folders are.
void postiLinux(ListaFile& lista) {
    // No size limit is passed, so every regular file is taken: units, autostart entries and cron
    // tables are text that need not be executable, and a limit could drop them.
    for (const char* cartella : {"/etc/xdg/autostart", "/etc/systemd/system", "/etc/systemd/user",
                                 "/usr/local/lib/systemd/system", "/usr/local/lib/systemd/user",
                                 "/usr/lib/systemd/system", "/usr/lib/systemd/user", "/etc/cron.d", "/etc/cron.hourly",
                                 "/etc/cron.daily", "/etc/cron.weekly", "/etc/cron.monthly",
                                 "/var/spool/cron/crontabs", "/var/lib/flatpak/exports/bin"})
        raccogliDaCartella(diSistema(cartella), std::nullopt, std::nullopt, lista);
    const std::string crontab = diSistema("/etc/crontab");
    if (haTipoFile(crontab, TipoFile::normale)) lista.aggiungi(crontab);
    raccogliDaCartella(luoghi().avvioAutomatico().string(), std::nullopt, std::nullopt, lista);
    for (const char* cartella : {".config/systemd/user", ".local/share/systemd/user", ".local/bin",
                                 ".local/share/flatpak/exports/bin"})
        raccogliDaCartella(inCasa(cartella), std::nullopt, std::nullopt, lista);
    const std::string opt = diSistema("/opt");
    // Here the limit is 0, so only files that can run or have a script extension are taken from
    // each bin folder.
    for (const std::string& nome : elencaCartella(opt)) raccogliDaCartella(opt + "/" + nome + "/bin", std::nullopt, 0, lista);
}

}  // namespace

void togliProgrammiDiVelto(std::vector<std::string>& percorsi) {
    std::set<std::string> nostri;
    const std::string corrente = eseguibileCorrente().string();
    if (!corrente.empty()) nostri.insert(corrente);
    const std::string bin = (luoghi().installazione() / "bin").string();
    for (const std::string& nome : elencaCartella(bin)) nostri.insert(bin + "/" + nome);
    // Whole paths are compared, so a copy of these programs elsewhere, or another path to them,
    // stays in the list.
    std::erase_if(percorsi, [&](const std::string& p) { return nostri.contains(p); });
}

const std::set<std::string>& estensioniCopioni() {
    static const std::set<std::string> estensioni{"sh", "command", "tool", "zsh", "bash", "py",  "pl",
                                                  "rb", "scpt",    "applescript", "js", "jxa", "osa"};
    return estensioni;
}

bool haEstensioneCopione(const std::string& nome) {
    // Case is ignored: Setup.SH counts as sh. A name without extension is no script here, whatever
    // its content.
    const std::string e = estensioneMinuscola(nome);
    return !e.empty() && estensioniCopioni().contains(e);
}

void ListaFile::aggiungi(const std::string& percorso) {
    if (visti.insert(percorso).second) percorsi.push_back(percorso);
}

// Adds the regular files under `radice` that pass two filters. `piuVecchio` is the oldest
// modification time allowed; `soglia` is the size from which a file must be executable or a
// script. Without `soglia` any size passes; with 0 even an empty file must be executable or a
// script; with 1000 a plain text of 999 bytes passes and one of 1000 does not.
void raccogliDaCartella(const std::string& radice, std::optional<double> piuVecchio,
                        std::optional<std::int64_t> soglia, ListaFile& lista, const std::vector<std::string>& esclusi) {
    std::error_code e;
    if (!fs::exists(radice, e)) return;
    const std::string quarantena = luoghi().quarantenaUtente().string();
    AlberoFts albero(radice);
    while (FTSENT* voce = albero.prossimo()) {
        const std::string percorso = voce->fts_path;
        if (voce->fts_info == FTS_D) {
            // After a stop request each folder met is pruned, so the walk runs out soon without
            // being broken off; files in the folder already being read can still be added. The
            // quarantine is pruned even when `esclusi` does not name it.
            bool escluso = fermataRichiesta.load(std::memory_order_relaxed) || dentroCartella(percorso, quarantena);
            for (const std::string& c : esclusi) escluso = escluso || dentroCartella(percorso, c);
            if (escluso) albero.salta(voce);
            continue;
        }
        // A folder of the home that does not open hides what is in it: the scan names it.
        if (voce->fts_info == FTS_DNR && dentroCartella(percorso, luoghi().casa.string())) lista.chiuse.insert(percorso);
        // A link to a folder adds nothing, since dalCollegamento takes files alone, and the walk
        // does not enter it here.
        if (voce->fts_info == FTS_SL) dalCollegamento(percorso, piuVecchio, soglia, lista);
        if (voce->fts_info != FTS_F) continue;
        const struct stat& s = *voce->fts_statp;
        if (piuVecchio && static_cast<double>(s.st_mtime) < *piuVecchio) continue;
        if (soglia && s.st_size >= *soglia && !eseguibile(s) && !haEstensioneCopione(voce->fts_name)) continue;
        lista.aggiungi(percorso);
    }
}

void raccogliArrivi(std::optional<double> piuVecchio, ListaFile& lista, std::vector<ControlloMac>* righe) {
    std::vector<std::string> arrivi;
    for (const fs::path& c : cartelleUtente(luoghi(), CartellaUtente::scaricati)) arrivi.push_back(c.string());
    arrivi.push_back(diSistema("/Users/Shared"));
    for (const std::string& cartella : arrivi) raccogliDaCartella(cartella, piuVecchio, sogliaArriviByte, lista);
    scrivaniaInCima(piuVecchio, lista);
    // The temporary folders have their own collector, whose result also feeds a row of the checks;
    // with a null `righe` the files are still gathered and only the row is lost.
    const EsitoTemporanee temporanee = raccogliDalleTemporanee(piuVecchio, lista);
    if (righe)
        if (auto riga = rigaTemporanee(temporanee)) righe->push_back(std::move(*riga));
}

void togliDoppioni(std::vector<std::string>& percorsi) {
    struct Voce {
        dev_t dispositivo;
        ino_t inode;
        std::size_t posto;
        bool piuNomi;
    };
    std::vector<Voce> voci;
    voci.reserve(percorsi.size());
    for (std::size_t i = 0; i < percorsi.size(); ++i) {
        struct stat s {};
        // A path that lstat cannot read gets no entry, so it is never marked as a double and stays
        // in the list.
        if (lstat(percorsi[i].c_str(), &s) == 0) voci.push_back({s.st_dev, s.st_ino, i, s.st_nlink > 1});
    }
    // Sorting brings the paths of one file together, the earliest in the list first, so that one
    // is kept. `posto` leads back to the original position, and the survivors keep their order.
    std::sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) {
        return std::tie(a.dispositivo, a.inode, a.posto) < std::tie(b.dispositivo, b.inode, b.posto);
    });
    std::vector<bool> doppio(percorsi.size(), false);
    for (std::size_t a = 0; a < voci.size();) {
        std::size_t b = a + 1;
        while (b < voci.size() && voci[b].dispositivo == voci[a].dispositivo && voci[b].inode == voci[a].inode) ++b;
        // A file of one name met twice was reached by two ways (a link to its
        // folder, a folder named twice): one file. A file of several names
        // (hard links) keeps each of its real names, a place of its own.
        std::set<std::string> nomi;
        for (std::size_t k = a; k < b; ++k) {
            const std::string& p = percorsi[voci[k].posto];
            std::error_code ec;
            // With one name the key is empty for the whole group, so its second path is a double.
            // With several names the key is the canonical path: /a/x and its hard link /b/y both
            // stay, while /c/x, where /c is a link to /a, resolves to /a/x and goes. A path that
            // cannot be resolved stands for itself.
            const fs::path reale = voci[k].piuNomi ? fs::canonical(p, ec) : fs::path();
            doppio[voci[k].posto] = !nomi.insert(ec ? p : reale.string()).second;
        }
        a = b;
    }
    std::vector<std::string> restano;
    restano.reserve(percorsi.size());
    for (std::size_t i = 0; i < percorsi.size(); ++i)
        if (!doppio[i]) restano.push_back(std::move(percorsi[i]));
    percorsi = std::move(restano);
}

std::vector<std::string> fileDaControllare(ModoAntivirus modo, std::vector<ControlloMac>* righe,
                                           const std::function<std::vector<std::string>()>& inEsecuzione,
                                           std::set<std::string>* chiuse) {
    ListaFile lista;
    const double limite = limiteTrentaGiorni();
    for (const char* cartella : {"/Library/LaunchAgents", "/Library/LaunchDaemons", "/Library/PrivilegedHelperTools",
                                 "/Library/StartupItems"})
        raccogliDaCartella(diSistema(cartella), std::nullopt, std::nullopt, lista);
    raccogliDaCartella(inCasa("Library/LaunchAgents"), std::nullopt, std::nullopt, lista);

    postiLinux(lista);

    // Only the arrivals mode limits these to the last 30 days; the other modes take them at any
    // age.
    raccogliArrivi(modo == ModoAntivirus::arrivi ? std::optional<double>(limite) : std::nullopt, lista, righe);

    for (const std::string& p : ControlliMac::programmiDeiServizi()) lista.aggiungi(p);
    // The caller's function takes precedence over the registered one; if the chosen one is empty,
    // the running programs are not added.
    const auto& programmi = inEsecuzione ? inEsecuzione : controlliDellaScansione().programmiInEsecuzione;
    if (programmi)
        for (const std::string& p : programmi()) lista.aggiungi(p);

    switch (modo) {
        case ModoAntivirus::arrivi:
            raccogliDaCartella(inCasa("Library/Containers/com.apple.mail/Data/Library/Mail Downloads"), limite,
                               sogliaArriviByte, lista);
            break;
        case ModoAntivirus::veloce:
            appRecenti(limite, lista);
            // Both filters apply: files changed in the last 30 days, and of those just the ones
            // that can run or are scripts.
            raccogliDaCartella(diSistema("/Library/Application Support"), limite, 0, lista);
            raccogliDaCartella(inCasa("Library/Application Support"), limite, 0, lista);
            break;
        case ModoAntivirus::profonda: cartelleProfonde(lista); break;
        case ModoAntivirus::totale: break;
    }
    // From here `percorsi` no longer agrees with `visti`, so nothing may be added to the list
    // after this step.
    togliDoppioni(lista.percorsi);
    togliProgrammiDiVelto(lista.percorsi);
    if (chiuse) chiuse->insert(lista.chiuse.begin(), lista.chiuse.end());
    // A member of a local is not moved by itself on return; without std::move the whole list would
    // be copied.
    return std::move(lista.percorsi);
}

}  // namespace velto
