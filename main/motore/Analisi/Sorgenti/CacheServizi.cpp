/*
 * Turns the cache lists gathered in CacheViste into items and then empties them, so it has to run
 * after the sources that fill them. Caches found elsewhere give one item per app; the small
 * scattered ones are merged into one item without the parts in use; those of open apps are merged
 * into another that is shown as blocked. The three steps build their items through cache(), which
 * takes protected paths out of the size.
 */
#include "motore/Analisi/Sorgenti/CacheServizi.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/ClassificatoriCache.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/CacheCompilatori.h"
#include "motore/Analisi/Sorgenti/LimitiCache.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Sorgenti/TabelleCache.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiCache.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {
namespace {

template <typename Voce>
std::vector<std::string> percorsiDi(const std::vector<Voce>& voci) {
    std::vector<std::string> p;
    for (const auto& v : voci) p.push_back(v.percorso);
    return p;
}

template <typename Voce>
std::int64_t sommaDi(const std::vector<Voce>& voci) {
    std::int64_t s = 0;
    for (const auto& v : voci) s += v.byte;
    return s;
}

// Entries without a date are ignored; the result is the newest of the dates that exist.
template <typename Voce>
std::optional<Momento> dataDi(const std::vector<Voce>& voci) {
    std::vector<Momento> date;
    for (const auto& v : voci)
        if (v.data) date.push_back(*v.data);
    return dataPiuRecente(date);
}

// Bytes of the paths that cleaning will never touch: the item builder drops
// those paths, so a combined item must not count them either.
std::int64_t byteIntoccabili(const std::vector<std::string>& percorsi) {
    std::vector<std::string> protetti;
    for (const auto& p : percorsi)
        if (percorsoIntoccabile(p)) protetti.push_back(p);
    return protetti.empty() ? 0 : pesaPercorsi(protetti);
}

// The caller passes a size that may still include protected paths. If 120 MB of a 500 MB list are
// protected, the item says 380 MB.
Ritrovamento cache(std::string gruppo, std::string titolo, std::vector<std::string> percorsi, std::int64_t byte,
                   std::string spiegazione, std::string cosaPerdi, bool consigliato, std::optional<Momento> data) {
    // This must come before `percorsi` is moved into the item, which would leave nothing to look
    // up.
    byte -= byteIntoccabili(percorsi);
    Ritrovamento r;
    r.grado = 2;
    r.gruppo = std::move(gruppo);
    r.titolo = std::move(titolo);
    r.percorsi = std::move(percorsi);
    r.byte = byte;
    r.spiegazione = std::move(spiegazione);
    r.cosaPerdi = std::move(cosaPerdi);
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = consigliato;
    r.data = data;
    return r;
}

void vociAltrove(CacheViste& viste, VociDellaCorsa& voci) {
    // The entries are copied into a vector so that they can be ordered by size, largest first;
    // entries of equal size keep the order they had.
    std::vector<std::pair<std::string, CacheAltrove>> elenco(viste.altrove.begin(), viste.altrove.end());
    std::stable_sort(elenco.begin(), elenco.end(),
                     [](const auto& x, const auto& y) { return x.second.byte > y.second.byte; });
    for (const auto& [app, voce] : elenco) {
        // An earlier source may already have added an item with the plain title for this app. The
        // second one then takes the "other caches" title, so this check works only on items added
        // before this step.
        const std::string titolo = voci.haTitolo(titoloCacheDi(app)) ? titoloAltreCacheDi(app) : titoloCacheDi(app);
        auto r = cache(gruppoCacheDelleApp, titolo, trovaCacheServizi(voce.percorsi),
                       voce.byte - pesaCacheServizi(voce.percorsi), spiegaCacheAltrove(app), perdiCacheAltrove(app),
                       true, voce.data);
        r.app = app;
        r.appChiusa = true;
        voci.aggiungi(std::move(r));
    }
}

// The cleanable part of the entries, split by use: (free paths, bytes left, the split).
struct Pulibile {
    CacheSeparate parti;
    std::int64_t byte = 0;
};
template <typename Voce>
Pulibile pulibile(const std::vector<Voce>& voci, const std::vector<std::string>& aperti) {
    const auto percorsi = percorsiDi(voci);
    Pulibile p;
    p.parti = separaCacheInUso(trovaCacheServizi(percorsi), aperti);
    // Both subtractions must go with the path list built above. With 900 MB in all, 200 MB in use
    // and 100 MB weighed by pesaCacheServizi, 600 MB are left to offer.
    p.byte = sommaDi(voci) - p.parti.byteInUso - pesaCacheServizi(percorsi);
    return p;
}

void vociSparse(CacheViste& viste, VociDellaCorsa& voci, const std::vector<std::string>& aperti) {
    if (viste.sparse.empty()) return;
    auto p = pulibile(viste.sparse, aperti);
    // The title counts all the scattered caches, including those whose paths were set aside as in
    // use, while the size covers just the free part.
    voci.aggiungi(cache(gruppoCacheDelleApp, titoloCachePiccole(viste.sparse.size()), std::move(p.parti.libere),
                         p.byte, spiegaCachePiccole, perdiCachePiccole, true, dataDi(viste.sparse)));
}

void vociAperte(CacheViste& viste, VociDellaCorsa& voci) {
    if (viste.aperte.empty()) return;
    // The set names an app once however many caches it has, and puts the names in order. The title
    // therefore counts apps, not caches.
    std::set<std::string> nomi;
    for (const auto& c : viste.aperte) nomi.insert(c.app);
    std::string elenco;
    std::size_t n = 0;
    for (const auto& nome : nomi) {
        // The explanation names a limited number of apps: with a limit of 3, four apps A, B, C and
        // D would read "A, B, C…".
        if (n == limiti::appAperteNominate) break;
        elenco += (n++ ? ", " : "") + nome;
    }
    if (nomi.size() > limiti::appAperteNominate) elenco += "…";
    const auto percorsi = percorsiDi(viste.aperte);
    auto r = cache(gruppoCacheDelleApp, titoloCachePiccoleAperte(nomi.size()), trovaCacheServizi(percorsi),
                   sommaDi(viste.aperte) - pesaCacheServizi(percorsi), spiegaCachePiccoleAperte(elenco),
                   perdiCachePiccoleAperte, false, dataDi(viste.aperte));
    // The item is there to inform: it is not recommended, is marked as excluded and carries the
    // reason why it is blocked. For that reason its open files are not separated out as they are
    // for the scattered caches.
    r.esclusa = true;
    r.bloccata = bloccataAppAperte;
    voci.aggiungi(std::move(r));
}

}  // namespace

void guardaCacheServizi(const ContestoCorsa& corsa, CacheViste& viste, VociDellaCorsa& voci) {
    // With nothing recorded there is no need to ask the system for its open files.
    if (viste.altrove.empty() && viste.sparse.empty() && viste.servizi.empty() && viste.aperte.empty()) return;
    std::vector<std::string> radici{corsa.casa + "/Library/", corsa.casa + "/.cache/"};
    if (const auto darwin = cartellaCacheDarwin()) radici.push_back(*darwin + "/");
    const auto aperti = fileApertiSotto(radici);
    vociAltrove(viste, voci);
    vociSparse(viste, voci, aperti);
    vociAperte(viste, voci);
    // The other system's own services' caches, which no Linux program
    // writes, are set apart from the apps' above and offered no more.
    viste.servizi.clear();
    // The lists have been used up. Clearing them keeps a second call from adding the same items
    // again.
    viste.sparse.clear();
    viste.altrove.clear();
    viste.aperte.clear();
}

}  // namespace velto
