/*
 * Lists the installed apps, gets a signature verdict for each and sorts the verdicts into result
 * rows. controllaFirmeDelleApp runs the steps in order: appDaFirmare gives names and paths,
 * firmeInParallelo one verdict per path, and righeFirmeApp pairs the two lists by index, so the
 * order of the apps must not change between steps. For a desktop entry that starts an interpreter,
 * the path judged can be its script or the entry itself.
 */
#include "motore/Antivirus/FirmeApp.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/ControlloServizi.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiFirme.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Tipo = FirmaMac::Tipo;
constexpr GruppoControllo gruppoApp = GruppoControllo::app;
// A desktop entry is a small text.
constexpr std::size_t massimoByteVoceDesktop = 1u << 20;

// Goes one level down at most: the inner loop takes names ending in .app and opens no further
// folder, so `Suite/Extra/X.app` is not listed while `Suite/X.app` is.
void aggiungiPacchetti(const std::string& cartella, std::vector<AppDaFirmare>& app, bool conSottocartelle) {
    for (const auto& voce : elencaCartella(cartella)) {
        const std::string percorso = cartella + "/" + voce;
        // Tested before the folder case because a bundle is itself a folder: it has to be listed
        // whole, not searched for apps inside.
        if (voce.ends_with(".app")) {
            app.push_back({nomeDelFileDellApp(percorso), percorso});
        } else if (conSottocartelle && voce != "Utilities" && haTipoFile(percorso, TipoFile::cartella)) {
            for (const auto& dentro : elencaCartella(percorso))
                if (dentro.ends_with(".app")) app.push_back({nomeDelFileDellApp(percorso + "/" + dentro), percorso + "/" + dentro});
        }
    }
}

// The signers counted in the first row. `tua` is left out because righeFirmeApp gives it a row of
// its own.
bool firmataDaRegistrato(Tipo t) { return t == Tipo::apple || t == Tipo::appstore || t == Tipo::devid; }

// Row 3's lines: apps of one folder and one signer in one line, unless the
// folder is the Applications folder itself or holds only that app.
std::vector<std::string> righeRaggruppate(const std::vector<std::pair<AppDaFirmare, std::string>>& alterate) {
    const std::string applicazioni = luoghi().diSistema("/Applications").string();
    // The key is folder, bar, signer, as in `/Applications/Suite|Rossi`, so apps of one folder
    // with different signers end up on separate lines.
    std::map<std::string, std::vector<std::string>> gruppi;   // ordered by key, as plain text
    for (const auto& [app, chi] : alterate)
        gruppi[std::filesystem::path(app.percorso).parent_path().string() + "|" + chi].push_back(app.nome);
    std::vector<std::string> righe;
    for (auto& [chiave, nomi] : gruppi) {
        const auto barra = chiave.find('|');
        const std::string cartella = chiave.substr(0, barra);
        // With no second bar, find gives npos; the count is still huge after the subtraction, and
        // substr then takes everything up to the end.
        const std::string chi = chiave.substr(barra + 1, chiave.find('|', barra + 1) - barra - 1);
        std::sort(nomi.begin(), nomi.end());
        if (cartella == applicazioni || nomi.size() == 1) {
            for (const auto& n : nomi) righe.push_back(n + " · " + chi);
            continue;
        }
        std::string elenco;
        for (const auto& n : nomi) elenco += (elenco.empty() ? "" : ", ") + n;
        // Two apps A and B in `/Applications/Suite` with signer Rossi become `Suite (2 app: A, B)
        // · Rossi`.
        righe.push_back(std::filesystem::path(cartella).filename().string() + " (" + std::to_string(nomi.size()) +
                        " app: " + elenco + ") · " + chi);
    }
    return righe;
}

// The file that stands for what the entry runs: the script an interpreter
// it starts is told to run, the entry itself for code written in it (or a
// script named by a relative path), else its program.
std::string percorsoDellApp(const AppDesktop& a) {
    // Needs `eseguibile` to be set, which appDaFirmare checks before calling. A program that is no
    // interpreter is judged directly, without reading the entry again.
    if (!ControlliMac::interprete(*a.eseguibile)) return *a.eseguibile;
    const auto testo = leggiFileRegolare(a.file, massimoByteVoceDesktop, Collegamenti::segui);
    // An entry that cannot be read gives an empty map, so it takes the same way out as one without
    // Exec: the entry file is judged.
    const auto chiavi = testo ? chiaviDelGruppo(*testo, "Desktop Entry") : std::map<std::string, std::string>{};
    const auto exec = chiavi.find("Exec");
    if (exec == chiavi.end()) return a.file;
    std::vector<std::string> parole = paroleDiExec(exec->second);
    const auto programma = programmaDiExec(exec->second);
    const auto inizio = programma ? std::find(parole.begin(), parole.end(), *programma) : parole.end();
    if (inizio == parole.end()) return a.file;
    // Words of Exec before the program are dropped, so that the interpreter comes first in the
    // arguments handed to copioneDiInterprete.
    const std::vector<std::string> argomenti(inizio, parole.end());
    const auto copione = ControlliMac::copioneDiInterprete(argomenti.front(), argomenti);
    // No script among the arguments means the interpreter runs on its own, so its own signature is
    // the one that matters.
    if (!copione) return *a.eseguibile;
    ControlliMac::Servizio s;
    s.copione = copione->testo;
    s.copioneInLinea = copione->inLinea;
    const auto file = ControlliMac::fileDelCopione(s);
    // A script found as `/opt/x/avvia.py` is judged itself; a result of `avvia.py`, or none,
    // cannot be tied to a file on disk and leaves the entry.
    return file && file->starts_with('/') ? programmaSulDisco(*file) : a.file;
}

}  // namespace

std::vector<FirmaMac> firmeInParallelo(const std::vector<std::string>& percorsi) {
    // Optional slots keep "not read" apart from a real verdict: a default FirmaMac has type
    // `nessuna` and would pass for an unsigned program.
    std::vector<std::optional<FirmaMac>> letti(percorsi.size());
    std::mutex lucchetto;
    perOgniInParallelo(percorsi.size(), [&](std::size_t i) {
        FirmaMac firma = leggiFirma(percorsi[i]);
        // Taken after the signature is read, so the slow work overlaps and the lock covers just
        // the store. Writing to slot i keeps the order of `percorsi` whichever task ends first.
        std::lock_guard g(lucchetto);
        letti[i] = std::move(firma);
    });
    std::vector<FirmaMac> firme;
    firme.reserve(letti.size());
    for (auto& f : letti) firme.push_back(f.value_or(FirmaMac{Tipo::manca, "?"}));
    return firme;
}

std::vector<AppDaFirmare> appDaFirmare() {
    std::vector<AppDaFirmare> app;
    aggiungiPacchetti(luoghi().diSistema("/Applications").string(), app, true);
    aggiungiPacchetti((luoghi().casa / "Applications").string(), app, false);
    // The desktop's apps stand beside the bundles; those without a program of
    // their own (Flatpak's) have nothing here to judge.
    const auto desktop = leggiAppDesktop();
    const NomiDelleApp nomi(desktop);
    // Entries without a program must be skipped here, since percorsoDellApp dereferences
    // `eseguibile` unchecked.
    for (const auto& a : desktop)
        if (!a.nascosta && a.eseguibile) app.push_back({nomi.di(a), percorsoDellApp(a)});
    return app;
}

std::vector<ControlloMac> righeFirmeApp(const std::vector<AppDaFirmare>& app, const std::vector<FirmaMac>& firme,
                                        bool macDelProprietario) {
    const auto& nomiDelProduttore = AppDelProduttore::nomi();
    std::vector<std::string> firmate, tue, inCasaConNomiTuoi, rotte, fuori;
    std::vector<std::pair<AppDaFirmare, std::string>> alterate;
    // Stops at the shorter list, so a missing verdict leaves its app out of the rows but still in
    // the total.
    for (std::size_t i = 0; i < app.size() && i < firme.size(); ++i) {
        const auto& a = app[i];
        const auto& f = firme[i];
        // Compares the whole name, and is false on a machine that is not the owner's; there an ad
        // hoc signature goes with the altered apps.
        const bool nomeTuo = macDelProprietario &&
                             std::find(nomiDelProduttore.begin(), nomiDelProduttore.end(), a.nome) != nomiDelProduttore.end();
        if (firmataDaRegistrato(f.tipo)) {
            firmate.push_back(nomeSenzaEquivoci(a.nome) + " · " + nomeSenzaEquivoci(f.chi));
        } else if (f.tipo == Tipo::tua) {
            tue.push_back(nomeSenzaEquivoci(a.nome));
        } else if (f.tipo == Tipo::adhoc && nomeTuo) {
            inCasaConNomiTuoi.push_back(nomeSenzaEquivoci(a.nome));
        } else if (f.tipo == Tipo::nessuna) {
            fuori.push_back(nomeSenzaEquivoci(a.nome) + " · " + nomeSenzaEquivoci(conTilde(a.percorso)));
        } else if (f.tipo == Tipo::nonValida) {
            rotte.push_back(nomeSenzaEquivoci(a.nome) + " · " + nomeSenzaEquivoci(conTilde(a.percorso)));
        } else {
            // Receives the remaining types: `sviluppo`, `altro`, `manca` and ad hoc signatures
            // without one of our names. A verdict that could not be had shows here with "?" as its
            // signer.
            alterate.emplace_back(a, f.chi);
        }
    }
    std::vector<ControlloMac> righe;
    // Pushed without a condition, so even an empty list gives a row, "0 su 0". The total counts
    // all the apps: 3 signed out of 5 reads "3 su 5".
    righe.push_back({gruppoApp, titoloAppFirmate, ControlloMac::Livello::ok,
                     std::to_string(firmate.size()) + " su " + std::to_string(app.size()),
                     notaAppFirmate, ordinate(firmate)});
    if (!rotte.empty())
        righe.push_back({gruppoApp, titoloFirmaRotta, ControlloMac::Livello::problema, std::to_string(rotte.size()),
                         notaFirmaRotta,
                         rotte});
    if (!alterate.empty())
        righe.push_back({gruppoApp, titoloFirmaModificata, ControlloMac::Livello::attenzione,
                         std::to_string(alterate.size()),
                         notaFirmaModificata,
                         righeRaggruppate(alterate)});
    if (!fuori.empty())
        righe.push_back({gruppoApp, titoloFuoriDaiPacchetti, ControlloMac::Livello::info, std::to_string(fuori.size()),
                         notaAppFuoriDaiPacchetti, ordinate(fuori)});
    if (!tue.empty())
        righe.push_back({gruppoApp, titoloTueAppInCasa, ControlloMac::Livello::ok, std::to_string(tue.size()),
                         notaAppFirmateInCasa, ordinate(tue)});
    if (!inCasaConNomiTuoi.empty())
        righe.push_back({gruppoApp, titoloInCasaConNomiTuoi, ControlloMac::Livello::info,
                         std::to_string(inCasaConNomiTuoi.size()),
                         notaInCasaConNomiTuoi,
                         ordinate(inCasaConNomiTuoi)});
    return righe;
}

std::vector<ControlloMac> controllaFirmeDelleApp() {
    const auto app = appDaFirmare();
    std::vector<std::string> percorsi;
    for (const auto& a : app) percorsi.push_back(a.percorso);
    // The owner flag here chooses the rows, while the verdicts use the one leggiFirma keeps; both
    // come from proprietarioDiQuestoMac and have to agree for `tua` and `nomeTuo` to fit together.
    return righeFirmeApp(app, firmeInParallelo(percorsi), proprietarioDiQuestoMac().macDelProprietario);
}

}  // namespace velto
