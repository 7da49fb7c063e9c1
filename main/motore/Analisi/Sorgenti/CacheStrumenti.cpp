/*
 * Weighs what command-line tools leave in a home folder and adds an item to `voci` for each place
 * worth showing. guardaCacheStrumenti goes through the entries of ~/.cache, the model stores, the
 * three tables of package folders and last the replaced versions of Claude Code. The tables at the
 * top serve both that pass and luoghiDegliStrumenti, which declares the same places so that the
 * run's walk can weigh them. Those weights come back in corsa.pesiDelGiro, and a place they lack
 * is measured on the spot.
 */
#include "motore/Analisi/Sorgenti/CacheStrumenti.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesaturaParallela.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/LimitiStrumenti.h"
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TabelleSorgenti.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiCache.h"
#include "motore/Analisi/LuoghiRigaDiComando.h"
#include "motore/Formato/ConfrontaNumerico.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

constexpr std::string_view gruppoModelli = gruppoModelliAI;
constexpr std::string_view gruppoCache = gruppoCacheStrumenti;

// This table and the next two are searched with lowercased names, so a row holding a capital
// letter would never match.
constexpr std::array<std::string_view, 4> cartelleModelli{"huggingface", "torch", "whisper", "lm-studio"};
constexpr std::array<std::string_view, 2> browserDiProva{"puppeteer", "ms-playwright"};
// Being listed here is what pre-chooses an entry of ~/.cache; a tool named only in
// cacheStrumentiConosciuti gets the same texts but is not pre-chosen.
constexpr std::array<std::string_view, 23> cacheConsigliabili{
    "pip",    "uv",     "pre-commit", "go-build", "bazel",  "fontconfig", "mesa_shader_cache", "node-gyp",
    "typescript", "pnpm", "yarn",     "deno",     "prisma", "turbo",      "electron",          "electron-builder",
    "jedi",   "pylint", "mypy",       "ruff",     "black",  "pypoetry",   "sccache"};

// `cartella` is relative to the home and has no leading slash, since the readers put "/" in front
// of it. `cosaPerdi` is filled only in cachePacchettiProprie, where the loss differs from row to
// row; the other tables get one text for all their rows from the code that reads them.
struct Luogo {
    std::string_view cartella;
    std::string_view titolo;
    std::string_view cosaPerdi = {};
};

constexpr std::array<Luogo, 2> depositiModelli{{{luoghiRiga::modelliOllama, titoloModelliOllama},
                                                 {luoghiRiga::modelliLMStudio, titoloModelliLMStudio}}};
// The three folders lie side by side. A row for their parent .cargo/registry would count the bytes
// of the first two twice.
constexpr std::array<Luogo, 3> cartelleCargo{{{".cargo/registry/cache", titoloRustArchivi},
                                              {".cargo/registry/src", titoloRustScompattati},
                                              {".cargo/git/db", titoloRustDaGit}}};
// Both Yarn rows carry the same title, yet each existing folder becomes an item of its own;
// neither contains the other, so nothing is counted twice.
constexpr std::array<Luogo, 5> cachePacchetti{{{luoghiRiga::cacheBun, titoloCacheBun},
                                               {".gradle/caches", titoloCacheGradle},
                                               {".yarn/cache", titoloCacheYarn},
                                               {".yarn/berry/cache", titoloCacheYarn},
                                               {".android/cache", titoloCacheAndroid}}};
// Has a name of its own because guardaCacheStrumenti recognises this row by it and treats it
// differently from its neighbours.
constexpr std::string_view librerieMaven = ".m2";
constexpr std::array<Luogo, 7> cachePacchettiProprie{{
    {".npm", titoloCacheNpm, perdiRiscaricaInstallazione},
    {librerieMaven, titoloLibrerieMaven, perdiRiscaricanoCompilazione},
    {".pnpm-store", titoloCachePnpm, perdiRiscaricaInstallazione},
    {".nuget", titoloPacchettiNet, perdiRiscaricanoCompilazione},
    {".expo", titoloCacheExpo, perdiSiRicrea},
    {".node-gyp", titoloIntestazioniNode, perdiSiRiscaricano},
    {".electron-gyp", titoloIntestazioniElectron, perdiSiRiscaricano},
}};

template <std::size_t N>
bool tra(const std::array<std::string_view, N>& tabella, const std::string& nome) {
    // The match is exact and case-sensitive: callers pass a name already in lowercase.
    return std::find(tabella.begin(), tabella.end(), nome) != tabella.end();
}

// A tool's entry: one the tools' table names, pre-chosen or not.
bool strumentoInCache(const std::string& basso) {
    return tra(cacheConsigliabili, basso) || cacheStrumentiConosciuti().contains(basso);
}

// One folder, one item: the common fields of every row but the old versions.
Ritrovamento ritrovamento(const std::string& percorso, std::int64_t byte, std::int64_t grado,
                          std::string_view gruppo, std::string titolo) {
    // The explanation, the loss and `consigliato` are left to the caller, who must set the texts
    // before handing the item on.
    Ritrovamento r;
    r.grado = grado;
    r.gruppo = gruppo;
    r.titolo = std::move(titolo);
    r.percorsi = {percorso};
    r.byte = byte;
    r.azione = VoceSpazio::Azione::elimina();
    r.data = ultimaModifica(percorso, 1);
    return r;
}

// The measure of one place: from the run's walk when it weighed it.
std::optional<PesoPercorso> pesoDi(const ContestoCorsa& corsa, const std::string& percorso) {
    if (!corsa.pesiDelGiro.contains(percorso)) return pesaPercorso(percorso);
    // One path goes in, so the result has one element, and taking [0] is within bounds.
    return std::move(pesaPercorsiInsieme({percorso}, corsa.pesiDelGiro)[0]);
}

// Works in two passes: first it keeps the names nobody else claims, then it weighs them together
// and picks the texts by the first table that knows the name.
void cartellaCache(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci) {
    const std::string cache = corsa.casa + "/.cache";
    // Velto's own cache, the entries an app owns, the browsers' and the
    // desktop's caches belong to others: only the rest is weighed, side by
    // side, so one large tool cache no longer holds up the others.
    std::vector<std::string> nomi;
    // The name is moved only once every test has read it; moving it earlier would leave the later
    // tests with an emptied string.
    for (auto& nome : elencaCartella(cache))
        if (!tieneCacheDiVelto(cache + "/" + nome) && !appDellaCacheXdg(installate, nome) &&
            !browserDellaCacheXdg(nome) && !cacheDelDesktop(nome) && !appNotaDellaCacheXdg(nome))
            nomi.push_back(std::move(nome));
    // pesi[i] belongs to nomi[i], so `nomi` must not be reordered or shortened between this call
    // and the loop.
    const auto pesi = pesaPercorsiInsieme(percorsiIn(nomi, cache), corsa.pesiDelGiro);
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        const std::string& nome = nomi[i];
        const std::string percorso = cache + "/" + nome;
        const auto& peso = pesi[i];
        // An entry that could not be measured is dropped like a small one; one that weighs exactly
        // the threshold is kept.
        if (!peso || peso->liberabile < limiti::sogliaCacheStrumentiByte) continue;
        const std::string basso = minuscolo(nome);
        Ritrovamento r;
        // The first match wins. A folder called "Torch" is looked up as "torch", found among the
        // models and given grade 2, while its title keeps the spelling on disk; "pip" falls
        // through to the tools' branch with grade 1.
        if (tra(cartelleModelli, basso)) {
            r = ritrovamento(percorso, peso->liberabile, 2, gruppoModelli, titoloModelliInCache(nome));
            r.spiegazione = spiegaModelliInCache;
            r.cosaPerdi = perdiModelliInCache;
        } else if (tra(browserDiProva, basso)) {
            r = ritrovamento(percorso, peso->liberabile, 2, gruppoCache, titoloBrowserDiProvaInCache(nome));
            r.spiegazione = spiegaBrowserDiProvaInCache;
            r.cosaPerdi = perdiBrowserDiProvaInCache;
        } else if (strumentoInCache(basso)) {
            r = ritrovamento(percorso, peso->liberabile, 1, gruppoCache, titoloCacheInCache(nome));
            r.spiegazione = spiegaCacheRigaDiComando;
            r.cosaPerdi = perdiSiRicreaQuandoServe;
            // strumentoInCache accepts names from two tables, but only the first of them
            // pre-chooses: "pip" gives true here, a name known only to cacheStrumentiConosciuti
            // gives false.
            r.consigliato = tra(cacheConsigliabili, basso);
        } else {
            // Nobody can tell whose it is: shown to be looked at, never pre-chosen, never a tool's.
            r = ritrovamento(percorso, peso->liberabile, 2, gruppoDaVerificare, titoloCacheInCache(nome));
            r.spiegazione = spiegaCacheSenzaProprietario;
            r.cosaPerdi = perdiSiRicreaQuandoServe;
        }
        voci.aggiungi(std::move(r));
    }
}

// No size threshold applies here: a store that can be measured becomes an item whatever its
// weight.
void depositi(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    for (const auto& d : depositiModelli) {
        const std::string percorso = corsa.casa + "/" + std::string(d.cartella);
        const auto peso = pesoDi(corsa, percorso);
        if (!peso) continue;
        auto r = ritrovamento(percorso, peso->liberabile, 2, gruppoModelli, std::string(d.titolo));
        r.spiegazione = notaModelliScaricati;
        r.cosaPerdi = perdiModelliScaricati;
        voci.aggiungi(std::move(r));
    }
}

// A cache folder of the home that is a real folder (a link is skipped) and can be measured.
template <std::size_t N, typename Completa>
void cartelleVere(const ContestoCorsa& corsa, const std::array<Luogo, N>& tabella, VociDellaCorsa& voci,
                  Completa completa) {
    for (const auto& l : tabella) {
        const std::string percorso = corsa.casa + "/" + std::string(l.cartella);
        if (!haTipoFile(percorso, TipoFile::cartella)) continue;
        const auto peso = pesoDi(corsa, percorso);
        if (!peso) continue;
        auto r = ritrovamento(percorso, peso->liberabile, 1, gruppoCache, std::string(l.titolo));
        r.consigliato = true;
        // Runs after `consigliato` is set to true, so that the callback can take the choice back,
        // as it does for Maven.
        completa(l, r);
        voci.aggiungi(std::move(r));
    }
}

// All the old versions share one item, so they are chosen or left together and the title tells how
// many there are.
void versioniVecchie(const std::string& casa, VociDellaCorsa& voci) {
    auto vecchie = versioniVecchieClaudeCode(casa + "/" + std::string(luoghiRiga::versioniClaudeCode),
                                             casa + "/" + std::string(luoghiRiga::lanciatoreClaudeCode));
    if (vecchie.empty()) return;
    Ritrovamento r;
    r.grado = 1;
    r.gruppo = gruppoVecchieVersioni;
    r.titolo = titoloVersioniClaudeCode(vecchie.size());
    // The count in the title and this weight are read before the next line moves `vecchie` away;
    // after the move the list can no longer be relied on.
    r.byte = pesaPercorsi(vecchie);
    r.percorsi = std::move(vecchie);
    r.spiegazione = spiegaVersioniSostituite;
    r.cosaPerdi = perdiNiente;
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = true;
    voci.aggiungi(std::move(r));
}

// Every link of the path resolved; the path as given when it cannot be (missing,
// a dangling link, a loop).
std::string risolto(const std::string& percorso) {
    std::error_code errore;
    // The overload with an error code reports a failure instead of throwing, so a missing launcher
    // does not stop the analysis.
    auto vero = std::filesystem::canonical(percorso, errore);
    return errore ? percorso : vero.string();
}

}  // namespace

// With 1.0.9, 1.0.10 and 1.0.100 present, the numeric order puts 1.0.100 last and spares it. If
// the launcher leads into 1.0.10, that one is spared too and only 1.0.9 is returned. Plain text
// order would put 1.0.9 last and spare the wrong one.
std::vector<std::string> versioniVecchieClaudeCode(const std::string& versioni, const std::string& lanciatore) {
    std::vector<std::string> nomi;
    // Hidden entries are neither returned nor counted, so one can't pass for the highest version.
    for (auto& nome : elencaCartella(versioni))
        if (!nome.starts_with(".")) nomi.push_back(std::move(nome));
    std::stable_sort(nomi.begin(), nomi.end(),
                     [](const std::string& x, const std::string& y) { return confrontaNumerico(x, y) < 0; });
    // A single version is the current one, and stopping here also keeps pop_back away from an
    // empty list.
    if (nomi.size() < 2) return {};
    nomi.pop_back();
    // The launcher and the candidates are compared with their links resolved, so
    // that a home reached through a link still recognises the version in use.
    const std::string inUso = risolto(lanciatore);
    std::vector<std::string> vecchie;
    for (const auto& percorso : percorsiIn(nomi, versioni)) {
        const std::string vero = risolto(percorso);
        // Equality covers a version that is a single file, the prefix a version that is a folder
        // with the program inside. The added "/" keeps 1.0.1 from matching a launcher that leads
        // into 1.0.10.
        const bool lanciata = inUso == percorso || inUso.starts_with(percorso + "/") || inUso == vero ||
                              inUso.starts_with(vero + "/");
        if (!lanciata) vecchie.push_back(percorso);
    }
    return vecchie;
}

// The paths must be spelled exactly as the functions above build them, home, "/" and table entry,
// because pesoDi looks a weight up by that string.
void luoghiDegliStrumenti(const std::string& casa, std::set<std::string>& dichiarati,
                          std::set<std::string>& conFigliPesati) {
    const auto aggiungi = [&](const auto& tabella) {
        for (const auto& l : tabella) dichiarati.insert(casa + "/" + std::string(l.cartella));
    };
    aggiungi(depositiModelli);
    aggiungi(cartelleCargo);
    aggiungi(cachePacchetti);
    aggiungi(cachePacchettiProprie);
    // cartellaCache needs the weight of each entry rather than one total, so the folder goes into
    // the second set.
    conFigliPesati.insert(casa + "/.cache");
}

// Narrower than strumentoInCache: names found only in cacheStrumentiConosciuti do not count here.
bool nomeDegliStrumentiInCache(const std::string& basso) {
    return tra(cartelleModelli, basso) || tra(browserDiProva, basso) || tra(cacheConsigliabili, basso);
}

// Reads the same table that sets `consigliato` in cartellaCache, which keeps the two answers in
// step.
bool cacheConsigliataInCache(const std::string& basso) { return tra(cacheConsigliabili, basso); }

void guardaCacheStrumenti(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci) {
    const std::string& casa = corsa.casa;
    cartellaCache(corsa, installate, voci);
    depositi(corsa, voci);
    cartelleVere(corsa, cartelleCargo, voci, [](const Luogo&, Ritrovamento& r) {
        r.spiegazione = spiegaLibrerieRust;
        r.cosaPerdi = perdiLibrerieRust;
    });
    cartelleVere(corsa, cachePacchetti, voci, [](const Luogo&, Ritrovamento& r) {
        r.spiegazione = spiegaPacchettiScaricati;
        r.cosaPerdi = perdiSiRiscaricano;
    });
    cartelleVere(corsa, cachePacchettiProprie, voci, [](const Luogo& l, Ritrovamento& r) {
        r.spiegazione = spiegaPacchettiScaricati;
        r.cosaPerdi = l.cosaPerdi;
        // Maven's folder gets an extra note after the common text and loses the pre-choice that
        // cartelleVere has just given it.
        if (l.cartella == librerieMaven) {
            r.spiegazione += notaLibrerieTue;
            r.consigliato = false;
        }
    });
    versioniVecchie(casa, voci);
}

}  // namespace velto
