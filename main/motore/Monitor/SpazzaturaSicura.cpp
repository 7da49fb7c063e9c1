/*
 * Searches the home for old logs, crash reports and caches, and returns them as items to clean,
 * largest first; it deletes nothing itself. Each search measures age against one shared instant
 * and drops items below a minimum size. Logs, crash reports and the entries of ~/.cache are judged
 * file by file, while the folders of Library/Caches and the npm cache are taken whole once they
 * have been still long enough. A path enters an item only after `vietatoAllaPulizia` has let it
 * through, and links are refused so that the search stays inside the home.
 */
#include "motore/Monitor/SpazzaturaSicura.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/Sorgenti/CacheStrumenti.h"
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TabelleSorgenti.h"
#include "motore/Analisi/TestiSorgentiCache.h"
#include "motore/Analisi/TestiSorgentiFile.h"
#include "motore/Monitor/LimitiSpazzatura.h"
#include "motore/Monitor/TestiPannello.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace LimitiSpazzatura;

// Home-relative; the last one is the owner's folder on the Desktop.
constexpr std::array<std::string_view, 4> luoghiProtetti{"Pictures/Photos Library.photoslibrary", ".claude",
                                                         "Library/Keychains", "Desktop/Da tenere"};

// Works on the text alone and follows no link. Normalising keeps a final slash, which would break
// the comparisons by prefix, so it is cut: "/a/b/../c/" becomes "/a/c". The root "/" stays.
std::string standard(const std::string& percorso) {
    std::string p = fs::path(percorso).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string casa() { return standard(luoghi().casa.string()); }
std::string logApp() { return casa() + "/Library/Logs"; }
std::string rapportiCrash() { return logApp() + "/DiagnosticReports"; }
std::string cacheUtente() { return casa() + "/Library/Caches"; }
std::string cacheNpm() { return casa() + "/.npm/_cacache"; }
std::string cacheXdg() { return casa() + "/.cache"; }

// An entry of ~/.cache that the space analysis calls safe: the desktop's
// thumbnails and the tools' caches it pre-chooses. The others are an app's or
// nobody's that can be told.
bool cacheXdgSicura(const std::string& nome) {
    // The desktop test gets the name as written, the tools' test gets it in lower case.
    return cacheDelDesktop(nome) || cacheConsigliataInCache(minuscolo(nome));
}

// The slash after the prefix is what makes it a folder match: "/a/Logs/x" is under "/a/Logs",
// "/a/Logs2" is not.
bool ugualeOSotto(const std::string& percorso, const std::string& luogo) {
    return percorso == luogo || (percorso.starts_with(luogo) && percorso.size() > luogo.size() &&
                                 percorso[luogo.size()] == '/');
}

// Uses lstat, so a link is described as itself and not as its target; the link checks depend on
// this.
std::optional<struct stat> esamina(const std::string& percorso) {
    struct stat st{};
    if (::lstat(percorso.c_str(), &st) != 0) return std::nullopt;
    return st;
}

double secondi(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9; }

// A modification time in the future gives a negative age, which counts as too recent for a
// positive limit.
double giorniDa(const timespec& modifica, Orologio::Istante adesso) {
    return (secondiDal1970(adesso) - secondi(modifica)) / secondiInUnGiorno;
}

// st_blocks counts units of 512 bytes whatever the disk's block size, so 8 blocks are 4096 bytes.
// This is the space really taken: a sparse file weighs less than its length.
std::int64_t allocati(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

// True when no folder between the home and the path is a link: a root swapped
// for a link leads the search nowhere.
bool senzaCollegamentiDallaCasa(const std::string& percorso) {
    const std::string base = casa();
    if (!ugualeOSotto(percorso, base)) return false;
    // The home itself is not examined, only the parts below it, so a home reached through a link
    // still works. A part that does not exist fails the check like a link does.
    std::string parziale = base;
    for (const auto& parte : fs::path(percorso.substr(base.size()))) {
        if (parte == "/" || parte.empty()) continue;
        parziale += "/" + parte.string();
        const auto st = esamina(parziale);
        if (!st || S_ISLNK(st->st_mode)) return false;
    }
    return true;
}

struct FileTrovato {
    std::string percorso;
    std::optional<timespec> modifica;
    std::int64_t byte = 0;
};

void percorriFileRegolari(const std::string& cartella, const std::optional<std::string>& escludi,
                          const std::function<void(const FTSENT&)>& perOgniFile) {
    // Checked before the walk opens the folder, so a root that is missing, outside the home or
    // behind a link yields no files.
    if (!senzaCollegamentiDallaCasa(standard(cartella))) return;
    AlberoFts albero(cartella);
    while (FTSENT* e = albero.prossimo()) {
        if (escludi && std::string_view(e->fts_path).starts_with(*escludi)) {
            // FTS_D is the visit that comes before a folder's contents, the moment when they can
            // still be skipped.
            if (e->fts_info == FTS_D) albero.salta(e);
            continue;
        }
        // Regular files only: links, folders and entries that could not be examined are passed
        // over.
        if (e->fts_info == FTS_F) perOgniFile(*e);
    }
}

std::vector<FileTrovato> fileConDati(const std::string& cartella, const std::optional<std::string>& escludi) {
    std::vector<FileTrovato> trovati;
    // Path, time and size are copied out during the visit, because fts reuses its entries as the
    // walk goes on.
    percorriFileRegolari(cartella, escludi, [&](const FTSENT& e) {
        trovati.push_back({e.fts_path, e.fts_statp->st_mtim, allocati(*e.fts_statp)});
    });
    return trovati;
}

struct Regola {
    std::string id, titolo, spiegazione;
    double giorniMinimi;
};

// Old files of one walk as one item: the count and the size take every old
// file, the paths only those the clean may touch.
std::optional<VocePulizia> voceDiFileVecchi(const std::vector<FileTrovato>& file, Orologio::Istante adesso,
                                            const Regola& r) {
    VocePulizia v{r.id, {}, r.spiegazione, {}, 0};
    std::size_t vecchi = 0;
    for (const auto& f : file) {
        // A file exactly at the limit is already old. With a limit of 30 days, 29.9 is left out
        // and 30.0 is taken.
        if (!f.modifica || giorniDa(*f.modifica, adesso) < r.giorniMinimi) continue;
        ++vecchi;
        v.byte += f.byte;
        if (!vietatoAllaPulizia(f.percorso)) v.percorsi.push_back(f.percorso);
    }
    // Old files that are all forbidden make no item, whatever their size, since there would be
    // nothing to clean.
    if (v.percorsi.empty() || v.byte < byteMinimiVoce) return std::nullopt;
    v.titolo = r.titolo + " (" + std::to_string(vecchi) + " file)";
    return v;
}

std::optional<std::string_view> nomeStrumento(const std::string& basso) {
    // A folder in the table counts only when its row is marked for the quick clean; the row's
    // short name is preferred when it has one.
    for (const auto& c : tabellaCacheStrumenti()) {
        if (c.puliziaRapida && c.cartella == basso) return c.nomeRapido.empty() ? c.nome : c.nomeRapido;
    }
    return std::nullopt;
}

// A whole folder as one item, sized only once nobody has written there for `giorni`.
std::optional<VocePulizia> voceDiCartella(const std::string& percorso, Orologio::Istante adesso, double giorni,
                                          VocePulizia v) {
    // The age looks only at the folder and its direct entries, while the size walks the whole
    // tree, so the cheaper test goes first. A missing folder has age 0 and stops here for a
    // positive limit.
    if (etaPiuRecente(percorso, adesso) < giorni) return std::nullopt;
    v.byte = byteAllocatiInTutto(percorso);
    if (v.byte < byteMinimiVoce) return std::nullopt;
    v.percorsi = {percorso};
    return v;
}

std::optional<VocePulizia> voceDiCache(const std::string& nome, Orologio::Istante adesso) {
    // The lower-case name serves the comparisons and the ids; the path needs the name as it is on
    // disk.
    const std::string basso = minuscolo(nome);
    if (basso.starts_with('.') || basso.starts_with("com.apple.")) return std::nullopt;
    const std::string percorso = cacheUtente() + "/" + nome;
    if (eUnCollegamento(percorso) || vietatoAllaPulizia(percorso)) return std::nullopt;
    // The updaters' test comes before the tools' one, so a folder that matches both becomes an
    // update item with that waiting time.
    if (std::regex_search(basso, regexAggiornatori())) {
        return voceDiCartella(percorso, adesso, giorniAggiornamentoFermo,
                              {"agg-" + basso, "Aggiornamenti già scaricati: " + nomeSenzaEquivoci(nome),
                               cosaPacchettiAggiornamento,
                               {}, 0});
    }
    if (const auto strumento = nomeStrumento(basso)) {
        return voceDiCartella(percorso, adesso, giorniCacheFerma,
                              {"dev-" + basso, sicuraCacheDi + std::string(*strumento),
                               cosaCacheSviluppo, {}, 0});
    }
    return std::nullopt;
}

std::optional<VocePulizia> voceNpm(Orologio::Istante adesso) {
    const std::string percorso = cacheNpm();
    const auto st = esamina(percorso);
    if (!st || S_ISLNK(st->st_mode) || vietatoAllaPulizia(percorso)) return std::nullopt;
    // The lstat above sees only the last folder; this check also catches a link at ~/.npm.
    if (!senzaCollegamentiDallaCasa(percorso)) return std::nullopt;
    return voceDiCartella(percorso, adesso, giorniCacheFerma,
                          {"dev-npm", titoloCacheNpm, cosaCacheNpm, {}, 0});
}

// The safe entries of ~/.cache, in name order, each as its old files: an app
// may be writing a new one in the same folder while the old ones wait.
std::vector<VocePulizia> vociCacheXdg(Orologio::Istante adesso) {
    std::vector<VocePulizia> voci;
    if (!senzaCollegamentiDallaCasa(cacheXdg())) return voci;
    std::vector<std::string> nomi;
    std::error_code ec;
    for (fs::directory_iterator it(cacheXdg(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (cacheXdgSicura(it->path().filename().string())) nomi.push_back(it->path().filename().string());
    // A folder is listed in no fixed order; sorting makes the result repeatable.
    std::sort(nomi.begin(), nomi.end());
    for (const auto& nome : nomi) {
        const std::string percorso = cacheXdg() + "/" + nome;
        // A linked entry is left out here, and so is one that holds Velto's own cache. The files
        // inside are still checked one by one when the item is built.
        if (eUnCollegamento(percorso) || tieneCacheDiVelto(percorso)) continue;
        const bool miniature = cacheDelDesktop(nome);
        const Regola r{"xdg-" + minuscolo(nome), miniature ? titoloMiniature : titoloCacheInCache(nome),
                       miniature ? spiegaMiniature : cosaCacheSviluppo, giorniCacheFerma};
        if (auto v = voceDiFileVecchi(fileConDati(percorso, std::nullopt), adesso, r)) voci.push_back(std::move(*v));
    }
    return voci;
}

}  // namespace

// The refusals come first and win over the permitted roots below them. What matches no permitted
// root is forbidden, so a new place to clean must be added here too, or its paths never enter an
// item.
bool vietatoAllaPulizia(const std::string& percorso) {
    const std::string p = standard(percorso);
    const std::string base = casa();
    for (const auto luogo : luoghiProtetti) {
        if (ugualeOSotto(p, base + "/" + std::string(luogo))) return true;
    }
    if (ugualeOSotto(p, standard(luoghi().quarantenaUtente().string()))) return true;
    if (p.starts_with("/System")) return true;
    const std::string basso = minuscolo(p);
    // Searched in the whole lower-case path, so a match in a parent folder's name forbids
    // everything beneath it.
    if (basso.find("anthropic") != std::string::npos || basso.find("claude") != std::string::npos) {
        return true;
    }
    for (const auto& radice : {logApp(), cacheUtente(), cacheNpm()}) {
        if (ugualeOSotto(p, radice)) return false;
    }
    const std::string xdg = cacheXdg() + "/";
    // The prefix ends with a slash, so ~/.cache itself is forbidden and only what lies in it can
    // pass.
    if (!p.starts_with(xdg)) return true;
    const std::size_t barra = p.find('/', xdg.size());
    // Takes the first name below ~/.cache: for ~/.cache/abc/d/e it is "abc". The whole entry is
    // judged by that name, however deep the path goes.
    const std::string voce = p.substr(xdg.size(), barra == std::string::npos ? std::string::npos : barra - xdg.size());
    return !cacheXdgSicura(voce) || tieneCacheDiVelto(xdg + voce);
}

double etaInGiorni(const std::string& percorso, Orologio::Istante adesso) {
    const auto st = esamina(percorso);
    // A path that cannot be examined has age 0, as if just written, so a failed reading never
    // makes it look old.
    return st ? giorniDa(st->st_mtim, adesso) : 0.0;
}

// The age of the youngest among the folder and its direct entries: a folder of 40 days with an
// entry of 3 days gives 3. Deeper levels are not looked at. When the folder cannot be listed, its
// own age is the answer.
double etaPiuRecente(const std::string& percorso, Orologio::Istante adesso) {
    double eta = etaInGiorni(percorso, adesso);
    std::error_code ec;
    fs::directory_iterator it(percorso, ec);
    if (ec) return eta;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        eta = std::min(eta, etaInGiorni(it->path().string(), adesso));
    }
    return eta;
}

std::int64_t byteAllocati(const std::string& percorso) {
    const auto st = esamina(percorso);
    return st ? allocati(*st) : 0;
}

// Adds up what is inside the folder, without the folder's own blocks. When the path is not a
// folder that could be opened, the answer is the size of the path alone.
std::int64_t byteAllocatiInTutto(const std::string& percorso) {
    AlberoFts albero(percorso);
    std::int64_t somma = 0;
    bool aperta = false;
    while (FTSENT* e = albero.prossimo()) {
        if (e->fts_level == 0) {
            if (e->fts_info == FTS_D) aperta = true;
            continue;
        }
        // A folder is visited twice, and FTS_DP is the second time: skipping it counts each folder
        // once. The other two kinds carry no stat data to add.
        if (e->fts_info == FTS_DP || e->fts_info == FTS_NS || e->fts_info == FTS_NSOK) continue;
        somma += allocati(*e->fts_statp);
    }
    return aperta ? somma : byteAllocati(percorso);
}

// A path that cannot be examined is reported as no link, so false does not prove that it exists.
bool eUnCollegamento(const std::string& percorso) {
    const auto st = esamina(percorso);
    return st && S_ISLNK(st->st_mode);
}

std::vector<VocePulizia> trovaSpazzaturaSicura() {
    const Orologio::Istante adesso = orologio().adesso();
    std::vector<VocePulizia> voci;
    const auto aggiungi = [&](std::optional<VocePulizia> v) {
        if (v) voci.push_back(std::move(*v));
    };
    // The crash reports lie inside the logs folder. They are excluded here because the next item
    // counts them under an age limit of their own; otherwise the same file could be in two items.
    aggiungi(voceDiFileVecchi(fileConDati(logApp(), rapportiCrash()), adesso,
                              {"log", nomeLogVecchi,
                               cosaLogVecchi,
                               giorniLogVecchio}));
    aggiungi(voceDiFileVecchi(fileConDati(rapportiCrash(), std::nullopt), adesso,
                              {"crash", nomeRapportiCrash, spiegaCrashUtente,
                               giorniCrashVecchio}));
    if (senzaCollegamentiDallaCasa(cacheUtente())) {
        std::vector<std::string> nomi;
        std::error_code ec;
        for (fs::directory_iterator it(cacheUtente(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            nomi.push_back(it->path().filename().string());
        }
        std::sort(nomi.begin(), nomi.end());
        for (const auto& nome : nomi) aggiungi(voceDiCache(nome, adesso));
    }
    aggiungi(voceNpm(adesso));
    for (auto& v : vociCacheXdg(adesso)) voci.push_back(std::move(v));
    // The stable sort leaves items of equal size in the order they were found: logs, crash
    // reports, user caches by name, npm, then ~/.cache.
    std::stable_sort(voci.begin(), voci.end(), [](const auto& a, const auto& b) { return a.byte > b.byte; });
    return voci;
}

}  // namespace velto
