/*
 * Looks through the per-user cache folder and then through the temporary folder for things left
 * behind by finished work. In the cache folder the compilers' modules become an item of their own
 * and other names are recorded in the shared CacheViste, for a later source to turn into items;
 * cartellaCacheDarwin gives no folder here, so that step ends at once. For the temporary folder,
 * the paths in use are collected first, then each entry is judged against them by name, age and
 * size. The entries that pass are offered together as a single item.
 */
#include "motore/Analisi/Sorgenti/CacheCompilatori.h"

#include <climits>
#include <cstdlib>
#include <optional>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/ClassificatoriCache.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/Sorgenti/CartellaDaGuardare.h"
#include "motore/Analisi/Sorgenti/LimitiCache.h"
#include "motore/Analisi/Sorgenti/NomiCartelle.h"
#include "motore/Analisi/Sorgenti/PercorsoVivo.h"
#include "motore/Analisi/Sorgenti/ProprietariCache.h"
#include "motore/Analisi/Sorgenti/TabelleCache.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Analisi/TestiSorgentiCache.h"

namespace velto {
namespace {

struct RadiceTemporanea {
    std::string cartella;
};

// The limit is the age in seconds that the entry must exceed before it may be offered.
struct Candidato {
    std::string percorso;
    double limiteSecondi = 0;
};

struct TemporaneoVecchio {
    std::string percorso;
    std::int64_t byte = 0;
    Momento data;
};

// The comparison is case-sensitive, so the caller has to pass a name already in lower case.
bool finisceDiLavoro(const std::string& basso) {
    for (const auto& s : suffissiDiLavoro())
        if (basso.ends_with(s)) return true;
    return false;
}

// A folder that cannot be weighed gives no item. The compilers are named in inUsoDa so that the
// item carries the programs that may be using these modules.
void moduliCompilati(VociDellaCorsa& voci, const std::string& percorso) {
    const auto peso = pesaPercorso(percorso);
    if (!peso) return;
    Ritrovamento r;
    r.grado = 1;
    r.gruppo = gruppoCacheStrumenti;
    r.titolo = titoloModuliCompilati;
    r.percorsi = {percorso};
    r.byte = peso->liberabile;
    r.spiegazione = spiegaModuliCompilati;
    r.cosaPerdi = perdiModuliCompilati;
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = true;
    r.data = ultimaModifica(percorso, limiti::profonditaDataCache);
    r.inUsoDa = compilatori();
    voci.aggiungi(std::move(r));
}

void cartellaCacheUtente(const AppDellaCorsa& installate, CacheViste& cache, VociDellaCorsa& voci) {
    const auto cartella = cartellaCacheDarwin();
    if (!cartella || !haTipoFile(*cartella, TipoFile::cartella)) return;
    for (const auto& nome : elencaCartella(*cartella)) {
        if (nome.starts_with(".") || !nomeTrasportabile(nome)) continue;
        const std::string percorso = *cartella + "/" + nome;
        // Just this one name gets its own item. The others must be recorded before
        // guardaCacheServizi runs, since that step reads the lists and then empties them.
        if (nome == "clang") moduliCompilati(voci, percorso);
        else annotaCache(installate, cache, nome, percorso);
    }
}

std::vector<RadiceTemporanea> radiciTemporanee() {
    std::vector<RadiceTemporanea> radici;
    if (const auto tmp = cartellaUtenteDarwin(nomeCartellaTemporanea)) radici.push_back({*tmp});
    return radici;
}

std::optional<std::string> risolto(const std::string& percorso) {
    char buffer[PATH_MAX];
    if (!realpath(percorso.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

// The paths running programs hold: open files under the roots and every working folder.
std::vector<std::string> percorsiInUso(const std::vector<RadiceTemporanea>& radici) {
    // Each root is given in both spellings, as written and with its links resolved, because an
    // open file may be reported under either: "/tmp/" and "/private/tmp/", say. The closing slash
    // keeps "/tmp" from also covering "/tmpfoo".
    std::vector<std::string> prefissi;
    for (const auto& r : radici) {
        prefissi.push_back(r.cartella + "/");
        if (const auto vero = risolto(r.cartella); vero && *vero != r.cartella) prefissi.push_back(*vero + "/");
    }
    auto inUso = fileApertiSotto(prefissi);
    // Working folders are added wherever they are, even outside the roots; tenutoDa sorts out
    // which ones matter.
    for (auto& c : cartelleDiLavoroAttive()) inUso.push_back(c);
    return inUso;
}

std::vector<Candidato> candidatiDi(const RadiceTemporanea& radice, const std::string& nome) {
    return {{radice.cartella + "/" + nome, limiti::etaTemporaneiSecondi}};
}

// An entry is held when the path in use is the entry itself or lies inside it: "/tmp/a/x.log"
// holds "/tmp/a" but not "/tmp/ab". A program working in a folder above the entry does not hold
// it.
bool tenutoDa(const std::vector<std::string>& inUso, const std::string& percorso) {
    for (const auto& p : inUso)
        if (p == percorso || p.starts_with(percorso + "/")) return true;
    return false;
}

// Any test that fails, or cannot be answered, leaves the entry alone. The weighing comes last
// because it is needed just for entries that pass the rest. The candidate's path must begin with
// `radice`, as candidatiDi builds it, since that prefix is cut off by length.
std::optional<TemporaneoVecchio> giudicaCandidato(const Candidato& c, const std::string& radice,
                                                  const std::string& radiceVera, const std::vector<std::string>& inUso) {
    if (haTipoFile(c.percorso, TipoFile::collegamentoSimbolico)) return std::nullopt;
    const std::string basso = minuscolo(ultimoNome(c.percorso));
    if (basso.starts_with(".") || finisceDiLavoro(basso)) return std::nullopt;
    const auto data = ultimaModifica(c.percorso, limiti::profonditaDataTemporanei);
    // The entry must be strictly older than the limit. An unreadable date rules it out, and so
    // does a date in the future, whose age comes out negative.
    if (!data || Momento::adesso().secondiDal1970() - data->secondiDal1970() <= c.limiteSecondi) return std::nullopt;
    // The kernel names held files by their resolved paths.
    const std::string vero = radiceVera + c.percorso.substr(radice.size());
    if (tenutoDa(inUso, c.percorso) || tenutoDa(inUso, vero)) return std::nullopt;
    if (percorsoVivo(c.percorso)) return std::nullopt;
    const auto peso = pesaPercorso(c.percorso);
    if (!peso || peso->liberabile < 1) return std::nullopt;
    return TemporaneoVecchio{c.percorso, peso->liberabile, *data};
}

std::vector<TemporaneoVecchio> temporaneiVecchi() {
    const auto radici = radiciTemporanee();
    // The paths in use are read once, before the walk, and serve for all the entries. A file
    // opened after this point is not in the list.
    const auto inUso = percorsiInUso(radici);
    std::vector<TemporaneoVecchio> trovati;
    for (const auto& radice : radici) {
        if (!haTipoFile(radice.cartella, TipoFile::cartella)) continue;
        const std::string radiceVera = risolto(radice.cartella).value_or(radice.cartella);
        for (const auto& nome : elencaCartella(radice.cartella)) {
            const std::string basso = minuscolo(nome);
            // These tests look at the name alone, so unwanted entries are dropped before anything
            // is read from the disk for them.
            if (nomeDiClaude(basso) || nomeDiVelto(basso) || basso.starts_with(".") || finisceDiLavoro(basso) ||
                !nomeTrasportabile(nome))
                continue;
            for (const auto& c : candidatiDi(radice, nome))
                if (auto t = giudicaCandidato(c, radice.cartella, radiceVera, inUso)) trovati.push_back(std::move(*t));
        }
    }
    return trovati;
}

}  // namespace

std::optional<std::string> cartellaCacheDarwin() { return std::nullopt; }

// The closing bracket is added here, so inizioTitoloTemporanei has to contain the opening one. One
// file ends in "1 elemento)", three in "3 elementi)".
std::string titoloTemporaneiVecchi(std::size_t quanti) {
    return inizioTitoloTemporanei +
           (quanti == 1 ? std::string("1 elemento") : std::to_string(quanti) + " elementi") + ")";
}

void guardaCacheCompilatori(const AppDellaCorsa& installate, CacheViste& cache, VociDellaCorsa& voci) {
    cartellaCacheUtente(installate, cache, voci);
    const auto trovati = temporaneiVecchi();
    if (trovati.empty()) return;
    Ritrovamento r;
    r.grado = 1;
    r.gruppo = gruppoFileTemporanei;
    r.titolo = titoloTemporaneiVecchi(trovati.size());
    std::int64_t byte = 0;
    std::vector<Momento> date;
    for (const auto& t : trovati) {
        r.percorsi.push_back(t.percorso);
        // The item builder drops a protected path: its bytes are not freed.
        if (!percorsoIntoccabile(t.percorso)) byte += t.byte;
        date.push_back(t.data);
    }
    r.byte = byte;
    r.spiegazione = spiegaTemporaneiVecchi;
    r.cosaPerdi = perdiTemporaneiVecchi;
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = true;
    // The group takes the date of its newest member, so it never looks older than what it holds.
    r.data = dataPiuRecente(date);
    voci.aggiungi(std::move(r));
}

}  // namespace velto
