/*
 * A detached worker thread points the process-wide places at a private home, plants a fake bundle
 * and its leftovers there, and drives the uninstaller's own functions over them. One sample record
 * carries the expected paths from the planting to the checks, which compare it with what the
 * search found and with what is still on disk. The order is strict: the places change before
 * anything is planted, the checks run before the last clean-up, and the real places return before
 * the private home is released. The report is written last, because writing it ends the process.
 */
#include "Prove/ProvaDisinstalla.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "motore/Disinstalla/Esecuzione.h"
#include "motore/Disinstalla/Identita.h"
#include "motore/Disinstalla/Prova.h"
#include "motore/Disinstalla/RicercaResti.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/CartellaPrivata.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"

namespace velto::Prove {
namespace {
namespace fs = std::filesystem;

// Both the identifier written into the fake Info.plist and the key that finds the app in the
// installed list. The leftover names are built from it, except the preferences path, which spells
// it out and must be changed with it.
inline constexpr const char* bidFinto = "it.velto.prova-disinstalla";
inline constexpr const char* nomeFinto = "VeltoProvaDisinstalla";
inline constexpr const char* bidEstensione = "it.velto.prova-disinstalla.estensione";
// Begins with the same characters as the fake app's identifier, so a search that matched on a bare
// prefix would take this folder too and the trial would show it.
inline constexpr const char* cartellaAltraApp = "it.velto.prova-disinstallazione-altra";
inline constexpr const char* prefissoCasa = "velto-prova-disinstalla";
// Size of the data file in each filled folder, so five folders add 1,500,000 bytes to the total
// the search reports.
inline constexpr std::size_t byteDatiFinti = 300000;
// The system's name for the per-user cache folder (there is none here).
inline constexpr int cacheUtenteDarwin = 65538;

// What the trial made and what it expects of the uninstaller.
struct Campione {
    std::string casa;
    std::string app;
    std::string apps;
    // Whether the Applications folder was there before the planting; it decides if the end of the
    // trial may remove it whole.
    bool appsCerano = false;
    std::vector<std::string> restiAttesi;   // the seven leftovers the search must find
    std::string altraApp;                   // must survive
};

// Shortens paths for the report: with home "/tmp/x", "/tmp/x/Library" becomes "~/Library", while
// "/tmp/xy" stays whole because a slash must follow the home. An empty home is excluded, since
// every absolute path would then match.
std::string corto(const std::string& percorso, const std::string& casa) {
    if (!casa.empty() && (percorso == casa || percorso.starts_with(casa + "/"))) return "~" + percorso.substr(casa.size());
    return percorso;
}

// Makes the missing parents too; a folder already there is no error, and a failure does not throw.
void cartella(const std::string& percorso) {
    std::error_code ec;
    fs::create_directories(percorso, ec);
}

void cartellaConDati(const std::string& percorso) {
    cartella(percorso);
    (void)scriviFileAtomico(fs::path(percorso) / "dati.bin", std::string(byteDatiFinti, '\x07'));
}

// The entries go in as they are, so they must already be well-formed XML; nothing is escaped here
// or in voceTesto.
std::string plistXml(const std::string& voci) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" + voci + "</dict>\n</plist>\n";
}

std::string voceTesto(const std::string& chiave, const std::string& valore) {
    return "\t<key>" + chiave + "</key>\n\t<string>" + valore + "</string>\n";
}

// Everything but the cache leftover hangs under the current places' home, so the caller must have
// switched the places first.
Campione creaCampione() {
    Campione c;
    c.casa = luoghi().casa.string();
    const std::string lib = c.casa + "/Library";
    c.apps = c.casa + "/Applications";
    c.app = c.apps + "/" + nomeFinto + ".app";
    const std::string bid = bidFinto;
    std::error_code ec;
    // Has to be asked before the next step, which creates Applications as a parent of the bundle.
    c.appsCerano = fs::exists(c.apps, ec);

    cartella(c.app + "/Contents/MacOS");
    // The plug-in gets an identifier of its own, equal to the name of the container planted below;
    // that leftover belongs to the extension and not to the app's main identifier.
    const std::string estensione = c.app + "/Contents/PlugIns/Estensione.appex/Contents";
    cartella(estensione);
    (void)scriviFileAtomico(c.app + "/Contents/Info.plist",
                            plistXml(voceTesto("CFBundleIdentifier", bid) + voceTesto("CFBundleName", nomeFinto) +
                                     voceTesto("CFBundleShortVersionString", "1.0")));
    (void)scriviFileAtomico(estensione + "/Info.plist", plistXml(voceTesto("CFBundleIdentifier", bidEstensione)));
    (void)scriviFileAtomico(c.app + "/Contents/MacOS/" + nomeFinto, "#!/bin/sh\n");

    const std::string preferenze = lib + "/Preferences/it.velto.prova-disinstalla.plist";
    // Without a per-user cache folder the Part's stand-in names a folder at the
    // system's root: it stays expected (and so reported missing) but is never
    // made, since a run as root could make it there and leave it behind.
    const auto cacheUtente = Disinstalla::cartellaDarwin(cacheUtenteDarwin);
    const std::string cacheFinta = cacheUtente.value_or("/nessuna") + "/" + bid;
    c.restiAttesi = {lib + "/Application Support/" + bid,
                     lib + "/Caches/" + bid,
                     lib + "/Containers/" + bid + ".estensione",
                     lib + "/Saved Application State/" + bid + ".savedState",
                     lib + "/Application Support/" + nomeFinto,
                     preferenze,
                     cacheFinta};
    // Relies on the order of the list above: the first five are folders to fill, the sixth is the
    // preferences file and the seventh the cache folder, each made in its own way.
    for (std::size_t i = 0; i < 5; ++i) cartellaConDati(c.restiAttesi[i]);
    cartella(lib + "/Preferences");
    (void)scriviPlistAtomico(preferenze, ValoreImpostazione{MappaImpostazioni{{"prova", ValoreImpostazione{true}}}});
    if (cacheUtente) cartella(cacheFinta);
    c.altraApp = lib + "/Application Support/" + cartellaAltraApp;
    cartella(c.altraApp);
    return c;
}

std::string unite(const std::vector<std::string>& parti) {
    std::string testo;
    for (const auto& p : parti) testo += (testo.empty() ? "" : ", ") + p;
    return testo;
}

// Leftovers found beyond the expected ones appear in the list and the count but raise no error,
// unless one is the other app's folder.
void riferisciRicerca(const Disinstallazione& d, const Campione& c, std::vector<std::string>& righe) {
    // Starts from the app's own bytes, so the total covers the bundle as well, while the count
    // beside it is of leftovers alone.
    std::int64_t totale = d.app.byte;
    for (const auto& r : d.resti) totale += r.byte;
    righe.push_back("trovati " + std::to_string(d.resti.size()) + " resti, totale " + testoByte(totale) + ":");
    for (const auto& r : d.resti)
        righe.push_back("  " + r.categoria + "\t" + corto(r.percorso, c.casa) + "\t" + r.label.value_or(""));

    // Paths are compared as exact strings: an expected leftover found under another spelling would
    // count as missing.
    std::set<std::string> trovati;
    for (const auto& r : d.resti) trovati.insert(r.percorso);
    std::vector<std::string> mancano;
    for (const auto& p : c.restiAttesi)
        if (!trovati.contains(p)) mancano.push_back(p);
    righe.push_back(mancano.empty() ? "OK: trovati tutti i resti attesi" : "MANCANO: " + unite(mancano));
    righe.push_back(trovati.contains(c.altraApp) ? "ERRORE: ha preso la cartella dell'altra app"
                                                 : "OK: la cartella dell'altra app non è fra i resti");
}

// Whether a path lies in this home's Trash (the desktop's, where the
// uninstaller puts the person's data), where only the trial's fakes can be.
bool nelCestinoDiCasa(const std::string& percorso) {
    const std::string file = (luoghi().cestino() / "files").string() + "/";
    // Takes direct children of the folder alone: "files/a" passes and "files/a/b" does not.
    return percorso.starts_with(file) && percorso.find('/', file.size()) == std::string::npos;
}

// The fake and its info record, so the file manager shows no broken entry.
bool togliDalCestino(const std::string& percorso) {
    std::error_code ec;
    fs::remove_all(percorso, ec);
    // A fake that could not be removed keeps its info record and is not counted by the caller.
    if (ec) return false;
    // For "x.app" the record is "x.app.trashinfo". Its removal does not affect the result, so a
    // fake without a record still counts as taken out.
    fs::remove(luoghi().cestino() / "info" / (fs::path(percorso).filename().string() + ".trashinfo"), ec);
    return true;
}

void riferisciCestino(const Disinstallazione& d, const Disinstalla::Esito& e, const Campione& c,
                      std::vector<std::string>& righe) {
    // The personal flag comes from the search result, so this is how many items the executor
    // should have moved to the Trash.
    const auto p = std::count_if(d.resti.begin(), d.resti.end(), [](const Resto& r) { return r.personale; });
    const auto t = static_cast<long>(e.cestinati.size());
    // Zero is refused even when both counts agree, since then the Trash path would not have been
    // tried at all.
    righe.push_back(p != 0 && p == t ? "OK: " + std::to_string(p) + " dati tuoi nel Cestino (" + testoByte(e.nelCestino) + ")"
                                     : "ERRORE: nel Cestino " + std::to_string(t) + " su " + std::to_string(p) + " dati tuoi");
    for (const auto& percorso : e.cestinati) righe.push_back("  nel Cestino: " + corto(percorso, c.casa));
    int tolti = 0;
    // The place is tested first, and the short circuit means that a path outside this home's Trash
    // is never deleted.
    for (const auto& percorso : e.cestinati)
        if (nelCestinoDiCasa(percorso) && togliDalCestino(percorso)) ++tolti;
    righe.push_back("tolti dal Cestino i finti: " + std::to_string(tolti) + " su " + std::to_string(t));
}

}  // namespace

std::vector<std::string> provaDisinstallaAppFinta() {
    const Campione c = creaCampione();
    const auto installate = leggiAppInstallate();
    const auto app = std::find_if(installate.begin(), installate.end(), [](const AppDaTogliere& a) { return a.bid == bidFinto; });
    // Without the app in the list there is nothing to search for, so the report is this single
    // line.
    if (app == installate.end()) return {"l'app finta non compare nell'elenco"};

    const Disinstallazione d = Disinstalla::cercaResti(*app);
    std::vector<std::string> righe;
    riferisciRicerca(d, c, righe);

    std::set<std::string> resti;
    for (const auto& r : d.resti) resti.insert(r.percorso);
    // Every leftover found is passed as chosen, so the plan covers the whole search result.
    const Disinstalla::Prova prova = Disinstalla::preparaProva({d}, {app->percorso}, resti);
    righe.push_back("prova a vuoto: " + std::to_string(prova.app.size()) + " app, " + std::to_string(prova.elementi.size()) +
                    " resti, con password " + std::to_string(Disinstalla::quantiDiSistema(prova.elementi, prova.app)) +
                    ", aperte " + std::to_string(prova.aperte.size()) + ", sparite " + std::to_string(prova.sparite.size()));

    // The cleaning log is the person's record of real removals: the trial writes none.
    Disinstalla::ContestoDisinstalla contesto;
    contesto.registra = [](const std::string&, const std::vector<std::string>&) {};
    const Disinstalla::Esito esito = Disinstalla::esegui(prova.elementi, prova.app, contesto);
    righe.push_back("fatte " + std::to_string(esito.fatte.size()) + ", saltate " + std::to_string(esito.saltate.size()));
    for (const auto& s : esito.saltate) righe.push_back("  SALTATA: " + s);

    // Built from the expected paths and not from the found ones, so a leftover the search missed
    // also shows up here as still standing.
    std::vector<std::string> daSparire{c.app};
    daSparire.insert(daSparire.end(), c.restiAttesi.begin(), c.restiAttesi.end());
    std::vector<std::string> rimasti;
    std::error_code ec;
    for (const auto& p : daSparire)
        if (fs::exists(p, ec)) rimasti.push_back(p);
    righe.push_back(rimasti.empty() ? "OK: sparito tutto" : "RIMASTI: " + unite(rimasti));
    righe.push_back(fs::exists(c.altraApp, ec) ? "OK: l'altra app è ancora lì" : "ERRORE: l'altra app è sparita");
    riferisciCestino(d, esito, c, righe);

    fs::remove_all(c.altraApp, ec);
    // Applications goes only when the planting created it.
    if (!c.appsCerano) fs::remove_all(c.apps, ec);
    return righe;
}

bool avviaProvaDisinstalla(const ArgomentiProve& a) {
    const auto file = a.dopo("--prova-disinstalla");
    if (!file) return false;
    // The executor waits for tools and may ask for a password: off the interface thread.
    std::thread([file = *file] {
        // Declared outside the inner block so the lines outlive the private home. The block's end
        // destroys that home before the report call ends the process, after which no local
        // destructor would run.
        std::vector<std::string> righe;
        {
            spazzaCartellePrivate(prefissoCasa);   // what an interrupted run left
            const auto casa = CartellaPrivata::crea(prefissoCasa);
            // This call must not return, since casa is dereferenced right below.
            if (!casa) scriviEsitoEdEsci({"ERRORE: casa di prova non creata"}, file);
            // A copy, so the real places can be put back once luoghi() answers with the trial's.
            const Luoghi veri = luoghi();
            Luoghi diProva = veri;
            diProva.casa = casa->percorso();
            diProva.datiUtente = diProva.casa / ".local/share";
            diProva.configUtente = diProva.casa / ".config";
            diProva.cacheUtente = diProva.casa / ".cache";
            impostaLuoghi(diProva);
            righe = provaDisinstallaAppFinta();
            impostaLuoghi(veri);
        }
        scriviEsitoEdEsci(righe, file);
    }).detach();
    return true;
}

}  // namespace velto::Prove
