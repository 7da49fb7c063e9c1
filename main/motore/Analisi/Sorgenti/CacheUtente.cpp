/*
 * Reads ~/Library/Caches and then ~/.cache, and decides for each entry whose cache it is. An entry
 * travels as a Voce: it is built from its name, filtered, measured by misurata and then turned
 * into an item by classifica or by the rules for ~/.cache. Both ways meet in
 * cacheDiUnaAppInstallata, which adds large or well-known caches to `voci` and leaves the small
 * ones in `cache` for the service-cache source. That source must therefore run after this one.
 */
#include "motore/Analisi/Sorgenti/CacheUtente.h"

#include <algorithm>
#include <regex>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/CartellaDaGuardare.h"
#include "motore/Analisi/Sorgenti/LimitiCache.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Sorgenti/PercorsoVivo.h"
#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"
#include "motore/Analisi/Sorgenti/TabelleCache.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TabelleSorgenti.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiCache.h"

namespace velto {
namespace {

// One entry of ~/Library/Caches that passed the first rules.
struct Voce {
    // `nome` keeps the spelling on disk for titles and paths, while `basso` is the form compared
    // with the tables.
    std::string nome;
    std::string basso;
    std::string percorso;
    // The size and the date mean something only after misurata has filled them; until then they
    // are 0 and empty.
    std::int64_t byte = 0;
    std::optional<Momento> data;
};

// Every item built here starts pre-chosen, so a caller that only wants to show one must set
// `consigliato` to false afterwards.
Ritrovamento ritrovamento(const Voce& v, std::int64_t grado, std::string gruppo, std::string titolo,
                          std::string spiegazione, std::string cosaPerdi) {
    Ritrovamento r;
    r.grado = grado;
    r.gruppo = std::move(gruppo);
    r.titolo = std::move(titolo);
    r.percorsi = {v.percorso};
    r.byte = v.byte;
    r.spiegazione = std::move(spiegazione);
    r.cosaPerdi = std::move(cosaPerdi);
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = true;
    r.data = v.data;
    return r;
}

// Entries this source never touches: links, hidden names, Claude's folders and Velto's own.
bool lasciata(const std::string& percorso, const std::string& basso) {
    return haTipoFile(percorso, TipoFile::collegamentoSimbolico) || basso.starts_with(".") || nomeDiClaude(basso) ||
           basso == "velto" || nomeDiVelto(basso);
}

bool diMacOS(const std::string& basso) {
    // The final dot matters: "com.apple.foo" matches, "com.applefoo" does not.
    return basso.starts_with("com.apple.") || basso.starts_with("group.com.apple.");
}

// The table of well-known apps comes first and ignores size, so even a small cache of such an app
// becomes an item. Otherwise the size decides between an item and a row in `cache`. `app` may be
// empty, when no installed app could be tied to the entry.
void cacheDiUnaAppInstallata(const AppDellaCorsa& installate, CacheViste& cache, VociDellaCorsa& voci, const Voce& v,
                             const std::optional<AppTrovata>& app) {
    const auto& note = cacheAppConosciute();
    if (const auto nota = note.find(v.basso); nota != note.end()) {
        const auto& [nome, contenuto, costo] = nota->second;
        auto r = ritrovamento(v, 2, gruppoCacheDelleApp, titoloCacheDi(nome), spiegaCacheAppConosciuta(nome, contenuto),
                              costo);
        r.app = nome;
        r.appChiusa = true;
        voci.aggiungi(std::move(r));
        return;
    }
    // An entry that weighs exactly the threshold counts as large. A small one with no app tied to
    // it goes to `sparse`, as does one whose app is not running.
    if (v.byte < limiti::sogliaCacheGrandeByte) {
        // Small: left to the service-cache source, apart while its app runs.
        if (app && appAperta(installate, *app))
            cache.aperte.push_back({v.percorso, v.byte, v.data, app->nome});
        else
            cache.sparse.push_back({v.percorso, v.byte, v.data});
        return;
    }
    // Without an app the folder's own name stands in the title, and the item names no app.
    auto r = ritrovamento(v, 2, gruppoCacheDelleApp, titoloCacheDi(app ? app->nome : v.nome), spiegaCacheApp,
                          perdiCacheApp);
    if (app) {
        r.app = app->nome;
        r.appChiusa = true;
    }
    voci.aggiungi(std::move(r));
}

// The order of the tests decides, since a name may satisfy more than one: a folder that looks like
// an updater's is treated as such even when its app is installed, and the check for a removed app
// comes only after the tools and the test browsers.
void classifica(const AppDellaCorsa& installate, CacheViste& cache, VociDellaCorsa& voci, const Voce& v) {
    const auto& strumenti = cacheStrumentiConosciuti();
    const auto& browser = browserDiProva();
    if (std::regex_search(v.basso, regexAggiornatori())) {
        voci.aggiungi(ritrovamento(v, 1, gruppoAvanziAggiornamenti, titoloAggiornamentiScaricati(v.nome),
                                    spiegaAggiornamentiScaricati, perdiAggiornamentiScaricati));
    } else if (const auto s = strumenti.find(v.basso); s != strumenti.end()) {
        voci.aggiungi(ritrovamento(v, 1, gruppoCacheStrumenti, titoloCacheDi(s->second), spiegaCacheStrumentoNoto,
                                    perdiCacheStrumentoNoto));
    } else if (std::find(browser.begin(), browser.end(), v.basso) != browser.end()) {
        voci.aggiungi(ritrovamento(v, 2, gruppoCacheStrumenti, titoloBrowserDiProva(v.nome),
                                    spiegaBrowserDiProva + fraseEtaBrowserDiProva(v.data), perdiBrowserDiProva));
    } else if (appAncoraInstallata(installate, v.nome) == false) {
        // Only an answer equal to false leads here; any other goes to the last branch, which copes
        // with an app that isn't found.
        voci.aggiungi(ritrovamento(v, 1, gruppoRestiApp, titoloCacheAppSparita(v.nome), spiegaCacheAppSparita,
                                    perdiCacheAppSparita));
    } else {
        cacheDiUnaAppInstallata(installate, cache, voci, v, appDaIdentificativo(installate, v.basso));
    }
}

// The entry as measured, or nothing when it is too small to look at or something runs inside it.
std::optional<Voce> misurata(Voce v) {
    // The size is checked first, so the search for something running inside and the reading of
    // dates are spent only on entries large enough to matter.
    const auto peso = pesaPercorso(v.percorso);
    if (!peso || peso->liberabile < limiti::sogliaCacheUtenteByte) return std::nullopt;
    if (percorsoVivo(v.percorso)) return std::nullopt;
    v.byte = peso->liberabile;
    v.data = ultimaModifica(v.percorso, limiti::profonditaDataCache);
    return v;
}

void guardaCacheLibreria(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache,
                         VociDellaCorsa& voci) {
    const std::string cartella = corsa.casa + "/Library/Caches";
    if (!cartellaDaGuardare(cartella)) return;
    auto nomi = elencaCartella(cartella);
    // Sorting makes the order of the items independent of the order in which the disk lists the
    // folder.
    std::sort(nomi.begin(), nomi.end());
    for (const auto& nome : nomi) {
        if (!nomeTrasportabile(nome)) continue;
        Voce v{nome, minuscolo(nome), cartella + "/" + nome, 0, std::nullopt};
        if (lasciata(v.percorso, v.basso)) continue;
        // macOS's own entries are recorded before any measuring and never reach classifica, so no
        // size threshold is applied to them here.
        if (diMacOS(v.basso)) {
            annotaCache(installate, cache, nome, v.percorso);
            continue;
        }
        // `v` is given away here; what follows must use the measured copy.
        if (const auto m = misurata(std::move(v))) classifica(installate, cache, voci, *m);
    }
}

// ~/.cache, where the desktop's apps keep their caches: the folders an
// installed app owns are read here, with the same rules, and so are a
// browser's cache (installed or not), the desktop's thumbnails and the cache
// of a well-known app not found installed; the rest is the tools' source's. A missing or unreadable folder is no warning:
// it is no place the rules expect to find.
void guardaCacheXdg(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache,
                    VociDellaCorsa& voci) {
    const std::string cartella = corsa.casa + "/.cache";
    auto nomi = elencaCartella(cartella);
    std::sort(nomi.begin(), nomi.end());
    for (const auto& nome : nomi) {
        if (!nomeTrasportabile(nome)) continue;
        Voce v{nome, minuscolo(nome), cartella + "/" + nome, 0, std::nullopt};
        // Unlike in ~/Library/Caches, loose files are skipped too: only real folders go on.
        if (lasciata(v.percorso, v.basso) || !haTipoFile(v.percorso, TipoFile::cartella)) continue;
        if (tieneCacheDiVelto(v.percorso)) continue;
        const auto app = appDellaCacheXdg(installate, nome);
        if (app) {
            // An installed app is looked for first, so an installed browser follows the rules for
            // apps and the browser branch serves those not matched to one. classifica isn't called
            // on this side, so its tests for updaters and removed apps do not apply.
            if (const auto m = misurata(std::move(v))) cacheDiUnaAppInstallata(installate, cache, voci, *m, app);
        } else if (const auto browser = browserDellaCacheXdg(nome)) {
            if (const auto m = misurata(std::move(v)))
                voci.aggiungi(ritrovamento(*m, 2, gruppoCacheDelleApp, titoloCacheDi(*browser), spiegaCacheBrowser,
                                           perdiCacheBrowser));
        } else if (cacheDelDesktop(nome)) {
            if (const auto m = misurata(std::move(v)))
                voci.aggiungi(ritrovamento(*m, 1, gruppoCacheDiSistema, titoloMiniature, spiegaMiniature, perdiMiniature));
        } else if (const auto nota = appNotaDellaCacheXdg(nome)) {
            // Its app is not among the installed ones: named, never pre-chosen.
            if (const auto m = misurata(std::move(v))) {
                auto r = ritrovamento(*m, 2, gruppoCacheDelleApp, titoloCacheDi(*nota), spiegaCacheAppNonTrovata,
                                      perdiCacheApp);
                r.app = *nota;
                // Takes back the pre-choice that ritrovamento gives to every item.
                r.consigliato = false;
                voci.aggiungi(std::move(r));
            }
        }
    }
}

}  // namespace

std::string fraseEtaBrowserDiProva(const std::optional<Momento>& data) {
    // A date in the future (a clock set back) reads as today.
    const std::int64_t giorni = std::max<std::int64_t>(0, giorniDa(data).value_or(0));
    // When no number of days is known, 0 is used, so a folder without a date reads like one used
    // today; a date three days ahead gives -3 and is raised to 0 as well.
    if (giorni >= limiti::giorniTestRecente) return testoNessunTestDa(giorni);
    return testoUltimoTest(giorni);
}

void guardaCacheUtente(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache, VociDellaCorsa& voci) {
    guardaCacheLibreria(corsa, installate, cache, voci);
    guardaCacheXdg(corsa, installate, cache, voci);
}

}  // namespace velto
