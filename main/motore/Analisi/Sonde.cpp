/*
 * Answers questions about running processes, per-user folders and the home's volume through the
 * platform layer. The process probes list the pids and ask for one detail of each; without a list
 * they give an empty result, as they do when nothing matches. No state is kept between calls, so
 * two probes may see different processes.
 */
#include "motore/Analisi/Sonde.h"

#include <cerrno>

#include <dirent.h>

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "piattaforma/CartelleUtente.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Processi.h"
#include "piattaforma/Testo.h"
#include "piattaforma/Volume.h"

namespace velto {
namespace {

// Empty lines are dropped: "a\n\nb" gives "a" and "b". The last line needs no newline, since a
// failed search puts `j` at the end and the next `i` goes past it.
std::vector<std::string> righe(const std::string& testo) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i <= testo.size()) {
        std::size_t j = testo.find('\n', i);
        if (j == std::string::npos) j = testo.size();
        if (j > i) r.push_back(testo.substr(i, j - i));
        i = j + 1;
    }
    return r;
}

}  // namespace

// A process whose path cannot be read is left out. Bytes are repaired to valid UTF-8 before
// lowercasing.
std::string eseguibiliAttivi() {
    const TabellaProcessi tabella;
    const auto pid = tabella.elenco();
    if (!pid) return "";
    std::string r;
    for (int p : *pid) {
        const auto e = tabella.eseguibile(p);
        if (!e) continue;
        if (!r.empty()) r += '\n';
        r += minuscolo(riparaUtf8(*e));
    }
    return r;
}

std::optional<std::string> primoProgrammaAttivo(const std::vector<std::string>& nomi) {
    if (nomi.empty()) return std::nullopt;
    std::set<std::string> attivi;
    // Keeps the file name only: "/usr/bin/foo" becomes "foo". Without a slash, `rfind` gives
    // `npos`, and adding 1 wraps to 0, so the whole line is kept.
    for (const std::string& riga : righe(eseguibiliAttivi())) attivi.insert(riga.substr(riga.rfind('/') + 1));
    // Going through `nomi` rather than the processes makes the caller's order decide when several
    // are running.
    for (const std::string& n : nomi)
        if (attivi.count(minuscolo(n))) return n;
    return std::nullopt;
}

std::vector<std::string> fileApertiSotto(const std::vector<std::string>& cartelle) {
    std::vector<std::string> r;
    if (cartelle.empty()) return r;
    const TabellaProcessi tabella;
    const auto pid = tabella.elenco();
    if (!pid) return r;
    for (int p : *pid)
        for (std::string& f : tabella.fileAperti(p))
            for (const std::string& c : cartelle)
                if (f.starts_with(c)) {
                    // The string is moved out, so the loop must stop here; it also lists a file
                    // once when two of the folders contain it.
                    r.push_back(std::move(f));
                    break;
                }
    return r;
}

// The set merges processes that share a working folder.
std::set<std::string> cartelleDiLavoroAttive() {
    std::set<std::string> r;
    const TabellaProcessi tabella;
    const auto pid = tabella.elenco();
    if (!pid) return r;
    for (int p : *pid)
        if (auto c = tabella.cartellaDiLavoro(p); c && !c->empty() && *c != "/") r.insert(std::move(*c));
    return r;
}

bool haAccessoCompleto() {
    // No setting here keeps the person's own folders from the programs they
    // run, and the other system's guarded folders are looked for no more: a
    // folder that refuses to open is one folder not read, which the tour of
    // the home reports by its own name.
    return true;
}

// Any number other than the two constants gives nothing.
std::optional<std::string> cartellaUtenteDarwin(int nome) {
    if (nome == nomeCartellaTemporanea) return cartellaTemporaneaUtente();
    if (nome == nomeCartellaCache) return cartellaCacheUtente();
    return std::nullopt;
}

std::optional<VolumeDati> volumeDati() {
    const auto v = spazioVolume(luoghi().casa);
    if (!v) return std::nullopt;
    return VolumeDati{v->totale, v->disponibile, spazioUsato(*v)};
}

}  // namespace velto
