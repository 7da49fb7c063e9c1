/*
 * Sorts cache paths by name, place and use, and adds up their sizes. Paths named "Library/Caches"
 * are opened one level deep: service entries are only weighed, the others are listed one by one.
 * Web caches and old files are found by walking a tree and pruning the branches that need no
 * visit. Names are lowercased before they meet the tables, so the table entries must be lowercase
 * too.
 */
#include "motore/Analisi/ClassificatoriCache.h"

#include <fts.h>
#include <sys/stat.h>

#include <cmath>

#include "motore/Analisi/AlberoFts.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TabelleSorgenti.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Orologio.h"

namespace velto {
namespace {

constexpr int profonditaMassimaCacheWeb = 4;

// Repeated and trailing slashes add nothing: "/a//b/" counts 2.
std::size_t componenti(const std::string& p) {
    std::size_t n = 0;
    bool dentro = false;
    for (char c : p) {
        if (c == '/') dentro = false;
        else if (!dentro) {
            dentro = true;
            ++n;
        }
    }
    return n;
}

std::string ultimoComponente(const std::string& p) {
    const auto barra = p.rfind('/');
    return barra == std::string::npos ? p : p.substr(barra + 1);
}

std::string genitore(const std::string& p) {
    const auto barra = p.rfind('/');
    return barra == std::string::npos ? std::string() : p.substr(0, barra);
}

// A fragment matches anywhere in the name, so a new short entry in the table can catch unrelated
// caches too.
bool eServizio(const std::string& nome) {
    const std::string basso = minuscolo(nome);
    for (const auto& indizio : indiziServizi())
        if (basso.find(indizio) != std::string::npos) return true;
    return false;
}

// The comparison respects case and wants no trailing slash.
bool cartellaCache(const std::string& p) { return p.ends_with("/Library/Caches"); }

}  // namespace

const std::set<std::string>& nomiCacheWeb() {
    static const std::set<std::string> nomi{
        "cache", "code cache", "gpucache", "dawncache", "dawngraphitecache", "dawnwebgpucache", "graphitedawncache",
        "grshadercache", "shadercache", "cachestorage", "cacheddata", "cachedextensionvsixs", "component_crx_cache",
        "shared dictionary"};
    return nomi;
}

const std::vector<std::string>& indiziServizi() {
    static const std::vector<std::string> indizi{
        "launchservices", "iconservices", "iconcache", "fontregistry", "nsurlsessiond", "cloudkit", "cloudd", ".bird",
        "security", "keychain", "trust", "akd", "passd", "tccd", "familycircle", "homed", "containermanagerd",
        "mobileasset", "softwareupdate", "installd", "appstore", "storedownload", "commerce", "xprotect", "syspolicy",
        "backupd", "accountsd", "homekit", "loginwindow", "com.apple.dock", "com.apple.finder", "controlcenter",
        "notificationcenter", "systemuiserver", "windowserver", "storekit"};
    return indizi;
}

std::vector<std::string> trovaCacheWebInApp(const std::string& cartella) {
    const std::size_t base = componenti(cartella);
    std::vector<std::string> trovate;
    AlberoFts albero(cartella);
    while (FTSENT* e = albero.prossimo()) {
        // The walk also reports a folder when leaving it; taking only the entry visit keeps each
        // one from being handled twice.
        if (e->fts_info != FTS_D) continue;
        const std::string percorso = e->fts_path;
        // The subtraction is capped so that the unsigned result cannot wrap below zero. With base
        // "/d/app", the folder "/d/app/x/y" has depth 2, and the base itself has 0 and is passed
        // over.
        const std::size_t profondita = componenti(percorso) - std::min(componenti(percorso), base);
        if (profondita == 0) continue;
        const std::string nome = minuscolo(ultimoComponente(percorso));
        const std::string padre = minuscolo(ultimoComponente(genitore(percorso)));
        // "completed" is too common a name to count alone, so it must sit directly in a "crashpad"
        // folder.
        if (nomiCacheWeb().contains(nome) || (nome == "completed" && padre == "crashpad")) {
            trovate.push_back(percorso);
            // Going no deeper keeps a cache nested in this one from being listed as well, which
            // would count its bytes twice.
            albero.salta(e);
        } else if (profondita >= profonditaMassimaCacheWeb) {
            // A folder at depth 4 is still tested by name, but its contents are not visited.
            albero.salta(e);
        }
    }
    return trovate;
}

bool nomeDiApple(const std::string& nome) {
    const std::string basso = minuscolo(nome);
    return basso.starts_with("com.apple.") || basso.starts_with("group.com.apple.");
}

// Uses the same two tests as `trovaCacheServizi`, so an entry weighed here is one left out there.
// Other paths and entries that give no weight add nothing.
std::int64_t pesaCacheServizi(const std::vector<std::string>& cartelle) {
    std::int64_t somma = 0;
    for (const auto& c : cartelle) {
        if (!cartellaCache(c)) continue;
        for (const auto& nome : elencaCartella(c)) {
            if (!eServizio(nome)) continue;
            if (const auto peso = pesaPercorso(c + "/" + nome)) somma += peso->liberabile;
        }
    }
    return somma;
}

std::vector<std::string> trovaCacheServizi(const std::vector<std::string>& percorsi) {
    std::vector<std::string> risultato;
    for (const auto& p : percorsi) {
        if (!cartellaCache(p)) {
            // A path that is not a "Library/Caches" folder passes through unchanged, even if its
            // name looks like a service.
            risultato.push_back(p);
            continue;
        }
        for (const auto& nome : elencaCartella(p))
            if (!eServizio(nome)) risultato.push_back(p + "/" + nome);
    }
    return risultato;
}

CacheSeparate separaCacheInUso(const std::vector<std::string>& percorsi, const std::vector<std::string>& aperti) {
    const std::set<std::string> tutti(percorsi.begin(), percorsi.end());
    CacheSeparate s;
    for (const auto& p : percorsi) {
        const std::string basso = minuscolo(p);
        // These are the endings SQLite gives to the files it keeps beside a database.
        bool inUso = basso.ends_with("-shm") || basso.ends_with("-wal") || basso.ends_with("-journal");
        // The database itself counts as in use when its companion is in the same list: "x.db" does
        // if "x.db-wal" is there.
        inUso = inUso || tutti.contains(p + "-wal") || tutti.contains(p + "-shm");
        for (std::size_t i = 0; !inUso && i < aperti.size(); ++i)
            inUso = aperti[i] == p || aperti[i].starts_with(p + "/");
        if (!inUso) {
            s.libere.push_back(p);
            continue;
        }
        // A path that cannot be weighed is still listed as in use; only its bytes are missing from
        // the sum.
        if (const auto peso = pesaPercorso(p)) s.byteInUso += peso->liberabile;
        s.inUso.push_back(p);
    }
    return s;
}

FileVecchi fileVecchiIn(const std::string& cartella, double giorni, const std::optional<std::vector<std::string>>& suffissi,
                        const std::optional<std::string>& salta) {
    // The oldest moment allowed, in seconds since 1970: at 1,000,000 with 2 days it is 827,200.
    const double limite = secondiDal1970(orologio().adesso()) - giorni * 86400.0;
    FileVecchi r;
    AlberoFts albero(cartella);
    while (FTSENT* e = albero.prossimo()) {
        if (e->fts_info == FTS_D) {
            // The spelling must match the walk's own path exactly, or the subtree is not left out.
            if (salta && *salta == e->fts_path) albero.salta(e);
            continue;
        }
        if (e->fts_info != FTS_F || !e->fts_statp) continue;
        const std::string percorso = e->fts_path;
        if (suffissi) {
            const std::string basso = minuscolo(percorso);
            bool tiene = false;
            // Suffixes must be given in lowercase, since the path has been lowered. An empty list
            // lets nothing through, while no list lets every file through.
            for (const auto& s : *suffissi) tiene = tiene || basso.ends_with(s);
            if (!tiene) continue;
        }
        // A file changed exactly at the limit counts as old.
        if (limite < static_cast<double>(e->fts_statp->st_mtim.tv_sec)) continue;
        // Counts allocated 512-byte blocks, so a sparse file weighs less than its length.
        r.byte += static_cast<std::int64_t>(e->fts_statp->st_blocks) * 512;
        r.percorsi.push_back(percorso);
    }
    return r;
}

}  // namespace velto
