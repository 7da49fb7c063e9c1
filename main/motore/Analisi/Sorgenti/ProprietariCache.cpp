/*
 * Works out which app a cache belongs to and whether that app is running. annotaCache is the main
 * path: it drops names that are not to be touched, weighs the folder, asks appDaIdentificativo for
 * an owner and files the result in one of the lists of CacheViste. appAncoraInstallata answers a
 * looser question and leans towards yes. Names are lowercased before they are compared, so the
 * identifiers, names and process text in AppDellaCorsa must be lowercase already.
 */
#include "motore/Analisi/Sorgenti/ProprietariCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <regex>
#include <vector>

#include "motore/Analisi/AnalisiProfondaInterna.h"
#include "motore/Analisi/ClassificatoriCache.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/LimitiCache.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Sorgenti/PercorsoVivo.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TabelleSorgenti.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// Joins the parts from index `da` on; an index past the end gives an empty text.
std::string unisci(const std::vector<std::string>& parti, std::size_t da, std::string_view separatore) {
    std::string r;
    for (std::size_t i = da; i < parti.size(); ++i) {
        if (i > da) r += separatore;
        r += parti[i];
    }
    return r;
}

bool nomeDiMacOS(const std::string& basso) {
    return basso.starts_with("com.apple.") || basso.starts_with("group.com.apple.");
}

// An app name inside `testo` (or, with `anche`, `testo` inside an app name),
// from names of at least `minimo` characters: an empty or tiny name would
// match everything.
bool nomeAppDentro(const std::set<std::string>& appNomi, const std::string& testo, std::size_t minimo, bool anche) {
    for (const auto& nomeApp : appNomi) {
        if (nomeApp.size() < minimo) continue;
        if (testo.find(nomeApp) != std::string::npos) return true;
        if (anche && nomeApp.find(testo) != std::string::npos) return true;
    }
    return false;
}

// Goes from strict to loose: the same identifier, one beginning with the other, the same maker,
// then an app name inside the rest. With only com.acme.tool installed, com.acme.tool.helper passes
// as a longer form and com.acme.other through its maker, com.acme. Unlike the test for plain
// names, this one can answer no.
std::optional<bool> identificativoInstallato(const AppDellaCorsa& a, const std::string& n) {
    if (a.ids.contains(n)) return true;
    for (const auto& [chiave, percorso] : a.ids)
        if (chiave.starts_with(n) || n.starts_with(chiave)) return true;
    const auto parti = partiConPunto(n);
    if (parti.size() >= 2 && a.fornitori.contains(parti[0] + "." + parti[1])) return true;
    // Drops the first two parts and keeps only letters and digits: com.acme.my-tool.helper becomes
    // "mytoolhelper", in which an app named "mytool" is found.
    const std::string ridotto = soloLettereECifre(minuscolo(unisci(parti, 2, "")));
    if (!ridotto.empty() && nomeAppDentro(a.nomi, ridotto, limiti::lunghezzaNomeAppInIdentificativo, false))
        return true;
    return false;
}

// Gives yes or unknown, never no: a plain name that matches nothing does not prove the app is
// gone.
std::optional<bool> nomeSempliceInstallato(const AppDellaCorsa& a, const std::string& n) {
    const std::string ridotto = soloLettereECifre(n);
    if (a.nomi.contains(n) || (!ridotto.empty() && a.nomi.contains(ridotto))) return true;
    // An empty text is found inside any name, so going on would answer yes for everything.
    if (ridotto.empty()) return std::nullopt;
    if (nomeAppDentro(a.nomi, ridotto, limiti::lunghezzaNomeAppInNome, true)) return true;
    return std::nullopt;
}

// The path on the disk that the lowercased `basso` names: as written when it
// exists, else found folder by folder ignoring the case of ASCII letters
// (the first match in name order at each level).
std::optional<std::string> percorsoSulDisco(const std::string& basso) {
    if (basso.empty() || basso[0] != '/') return std::nullopt;
    std::string trovato;
    for (const std::string& parte : dividi(basso, '/')) {
        std::string scelto;
        struct stat st {};
        // On a volume that ignores case this succeeds with the lowercase spelling, which then
        // stays in the result; the listing below is needed where case matters.
        if (lstat((trovato + "/" + parte).c_str(), &st) == 0) {
            scelto = parte;
        } else {
            auto nomi = elencaCartella(trovato.empty() ? "/" : trovato);
            std::sort(nomi.begin(), nomi.end());
            for (const auto& nome : nomi)
                if (minuscolo(nome) == parte) {
                    scelto = nome;
                    break;
                }
        }
        if (scelto.empty()) return std::nullopt;
        trovato += "/" + scelto;
    }
    return trovato;
}

// The identifier a running app lends to a cache named after it, or below it.
std::optional<std::string> idApertoPer(const AppDellaCorsa& a, const std::string& n) {
    std::optional<std::string> migliore;
    // The longest identifier wins: with com.acme and com.acme.tool both open, com.acme.tool.data
    // goes to the second. The dot keeps com.acme.toolbox from matching com.acme.tool.
    for (const auto& id : a.idAperti)
        if ((n == id || n.starts_with(id + ".")) && (!migliore || id.size() > migliore->size())) migliore = id;
    return migliore;
}

// Gathers by app name: caches of 30 and 25 MiB of one app become one entry with two paths, 55 MiB
// and the newer date.
void annotaAltrove(CacheViste& cache, const std::string& app, const std::string& percorso, std::int64_t byte,
                   const std::optional<Momento>& data) {
    CacheAltrove& voce = cache.altrove[app];
    voce.percorsi.push_back(percorso);
    voce.byte += byte;
    if (data && (!voce.data || *data > *voce.data)) voce.data = data;
}

}  // namespace

// Three answers: installed, not installed, or nothing when the name can't tell. Only names shaped
// like a bundle identifier can get a no.
std::optional<bool> appAncoraInstallata(const AppDellaCorsa& a, const std::string& nome) {
    std::string n = minuscolo(nome);
    // Cuts the seven characters of the ending, so com.acme.tool.ShipIt is judged as com.acme.tool.
    if (n.ends_with(".shipit")) n.resize(n.size() - 7);
    if (n.starts_with("com.apple.") || n.starts_with("com.zelk.")) return true;
    if (std::regex_match(n, regexIdBundle())) return identificativoInstallato(a, n);
    return nomeSempliceInstallato(a, n);
}

// Drops the last part until an installed app matches, so com.acme.tool.helper finds com.acme.tool.
// It stops before a single part is left, since "com" alone names nobody.
std::optional<AppTrovata> appDaIdentificativo(const AppDellaCorsa& a, const std::string& nome) {
    auto parti = partiConPunto(minuscolo(nome));
    const std::string sistema = luoghi().diSistema("/System/Library").string() + "/";
    while (parti.size() >= 2) {
        const std::string id = unisci(parti, 0, ".");
        const auto it = a.ids.find(id);
        // Only an .app outside /System/Library can own a cache by this way.
        if (it != a.ids.end() && it->second.ends_with(".app") && !it->second.starts_with(sistema)) {
            return AppTrovata{nomeDelFileDellApp(it->second), it->second, id};
        }
        // An owner known through diVoce is accepted only while the installed list still gives the
        // same path for that identifier.
        if (const auto voce = a.diVoce.find(id); voce != a.diVoce.end() && it != a.ids.end() &&
                                                 it->second == voce->second.voce)
            return AppTrovata{voce->second.nome, voce->second.voce, id};
        parti.pop_back();
    }
    return std::nullopt;
}

// Reads the process text line by line, collects the bundle paths in it, and turns each into an
// identifier: from the installed list when it is there, else from the bundle on the disk.
std::set<std::string> idDegliAppAperti(const std::string& processi, const std::map<std::string, std::string>& appIds) {
    std::set<std::string> pacchetti;
    std::size_t inizio = 0;
    while (inizio < processi.size()) {
        const std::size_t fine = std::min(processi.find('\n', inizio), processi.size());
        const std::string_view riga(processi.data() + inizio, fine - inizio);
        // One line can name nested bundles: "/a.app/contents/b.app/contents/macos/b" yields both
        // a.app and b.app. The cut at i + 4 keeps ".app" and drops the slash.
        for (std::size_t i = riga.find(".app/"); i != std::string_view::npos; i = riga.find(".app/", i + 1))
            pacchetti.emplace(riga.substr(0, i + 4));
        inizio = fine + 1;
    }
    std::map<std::string, std::string> noti;
    for (const auto& [chiave, percorso] : appIds)
        if (percorso.ends_with(".app")) noti.emplace(minuscolo(percorso), chiave);
    std::set<std::string> id;
    for (const auto& p : pacchetti) {
        if (const auto it = noti.find(p); it != noti.end()) {
            id.insert(it->second);
            continue;
        }
        // The process text is lowercase, so the real spelling must be found before the bundle can
        // be read. A bundle that is not found or gives no identifier is left out.
        const auto sulDisco = percorsoSulDisco(p);
        if (!sulDisco) continue;
        if (const auto letto = idPacchettoDi(*sulDisco); letto && !letto->empty()) id.insert(minuscolo(*letto));
    }
    return id;
}

// Adds the identifiers held open through diVoceAperte to those read from the process paths.
std::set<std::string> idApertiDi(const AppDellaCorsa& app) {
    auto id = idDegliAppAperti(app.processi, app.ids);
    id.insert(app.diVoceAperte.begin(), app.diVoceAperte.end());
    return id;
}

// For an identifier in diVoce that set alone decides. Otherwise the bundle's path is sought in the
// process text, with a slash added so that only something running inside that very bundle matches.
bool appAperta(const AppDellaCorsa& app, const AppTrovata& trovata) {
    if (app.diVoce.contains(trovata.id)) return app.diVoceAperte.contains(trovata.id);
    return app.processi.find(minuscolo(trovata.pacchetto) + "/") != std::string::npos;
}

// Each early return leaves the cache unrecorded. The tests on the name come before the weighing,
// and the search for sockets comes after the size test, so small folders are not walked for it.
void annotaCache(const AppDellaCorsa& a, CacheViste& cache, const std::string& nome, const std::string& percorso) {
    const std::string n = minuscolo(nome);
    if (nomeDiClaude(n) || nomeDiVelto(n)) return;
    if (contieneUno(n, indiziServizi())) return;
    if (haTipoFile(percorso, TipoFile::collegamentoSimbolico)) return;
    const auto peso = pesaPercorso(percorso);
    if (!peso || peso->liberabile < limiti::sogliaCacheAnnotataByte) return;
    if (percorsoVivo(percorso)) return;
    const std::int64_t byte = peso->liberabile;
    const auto data = ultimaModifica(percorso, limiti::profonditaDataCache);

    if (const auto app = appDaIdentificativo(a, n)) {
        // Size comes before whether the app is open: 25 MiB go to the app's own entry even while
        // it runs. At 5 MiB the cache joins the open apps' list if the app runs, else the
        // scattered ones.
        if (byte >= limiti::sogliaCacheAltroveByte) {
            annotaAltrove(cache, app->nome, percorso, byte, data);
        } else if (appAperta(a, *app)) {
            cache.aperte.push_back({percorso, byte, data, app->nome});
        } else {
            cache.sparse.push_back({percorso, byte, data});
        }
        return;
    }
    // Tested only after the search for an owner, so a com.apple. name that belongs to an app found
    // there is filed under that app instead.
    if (nomeDiMacOS(n)) {
        cache.servizi.push_back({percorso, byte, data});
    } else if (const auto id = idApertoPer(a, n)) {
        // No installed app was found, so the last part of the running identifier stands in for the
        // name: com.acme.tool shows as "tool".
        const auto parti = partiConPunto(*id);
        cache.aperte.push_back({percorso, byte, data, parti.empty() ? *id : parti.back()});
    } else {
        cache.sparse.push_back({percorso, byte, data});
    }
}

}  // namespace velto
