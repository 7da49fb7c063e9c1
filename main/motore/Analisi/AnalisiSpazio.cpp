/*
 * Builds the empty result, recognises a failed run, writes the one-line summary of the biggest
 * measures and lets a light run take over earlier measures. Nothing here changes an existing
 * result: riprendiMisure works on a copy. The takeover also carries the date of the measures,
 * which the summary line then shows.
 */
#include "motore/Analisi/AnalisiSpazio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

constexpr std::array<const char*, 12> nomiMesi{"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                               "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

// "3 marzo": day and month in the user's time zone.
std::string giornoEMese(const Momento& m) {
    // Rounds down so that a moment before 1970 keeps its second: -0.5 becomes -1, where a plain
    // cast would give 0.
    const double secondi = std::floor(m.secondiDal1970());
    if (!std::isfinite(secondi)) return "";
    const std::time_t t = static_cast<std::time_t>(secondi);
    std::tm parti{};
    if (!localtime_r(&t, &parti)) return "";
    return std::to_string(parti.tm_mday) + " " + nomiMesi[static_cast<std::size_t>(parti.tm_mon) % 12];
}

}  // namespace

AnalisiSpazio AnalisiSpazio::vuota() {
    AnalisiSpazio a;
    a.data = Momento::adesso();
    return a;
}

bool AnalisiSpazio::nonRiuscita() const {
    return std::find(avvisi.begin(), avvisi.end(), avvisoAnalisiNonRiuscita) != avvisi.end();
}

std::optional<std::string> AnalisiSpazio::rigaDoveVaIlDisco() const {
    std::vector<Misura> grandi;
    std::copy_if(misure.begin(), misure.end(), std::back_inserter(grandi),
                 [](const Misura& m) { return m.byte >= sogliaRigaDiscoByte; });
    if (grandi.empty()) return std::nullopt;
    // Sorting comes before the cut so that the largest stay; equal sizes keep their recorded
    // order.
    std::stable_sort(grandi.begin(), grandi.end(), [](const Misura& a, const Misura& b) { return a.byte > b.byte; });
    if (grandi.size() > massimoMisureInRiga) grandi.resize(massimoMisureInRiga);

    std::vector<std::string> pezzi;
    for (const auto& m : grandi) pezzi.push_back(nomeSenzaEquivoci(m.nome) + " " + testoByte(m.byte));
    return testoDoveVaIlDisco(pezzi, misureDel ? std::optional(giornoEMese(*misureDel)) : std::nullopt);
}

AnalisiSpazio AnalisiSpazio::riprendiMisure(const AnalisiSpazio* precedente) const {
    AnalisiSpazio r = *this;
    if (grado != "leggero") return r;
    if (precedente && !precedente->misure.empty()) {
        r.misure = precedente->misure;
        r.visto = precedente->visto;
        r.grandi = precedente->grandi;
        r.cartelle = precedente->cartelle;
        r.datiApp = precedente->datiApp;
        // If the previous result had itself taken over its measures, their first date is passed
        // on, so a chain of light runs does not make old measures look new.
        r.misureDel = precedente->misureDel ? precedente->misureDel : std::optional<Momento>(precedente->data);
        return r;
    }
    // With no earlier measures to take over, the whole used space counts as seen.
    r.visto = r.usato;
    return r;
}

}  // namespace velto
