/*
 * Turns the section's state and the rows read so far into what the protection dots and a busy
 * app's bar show. The index found by protezioneInControllo is the `d` the other functions take, so
 * a dot and its text agree on which protection is in progress. Rows are matched to protections by
 * position, and nothing is kept between calls.
 */
#include "motore/Controlli/PezziGiro.h"

#include <algorithm>
#include <cmath>

namespace velto {

std::optional<int> protezioneInControllo(const StatoControllo& stato, bool viva, bool senzaRighe) {
    if (stato.caso == StatoControllo::Caso::inCorso) {
        const double a = std::isfinite(stato.avanzamento) ? stato.avanzamento : 0;
        if (!viva || a >= 1) return std::nullopt;
        constexpr int quante = static_cast<int>(quanteProtezioni);
        // Progress is cut into equal slices, one per protection: with 4 of them, 0.6 gives
        // floor(2.4) = 2, the third. The clamp keeps the index inside the array.
        return std::clamp(static_cast<int>(std::floor(quante * std::max(a, 0.0))), 0, quante - 1);
    }
    if (viva && senzaRighe) return 0;
    return std::nullopt;
}

CasoProtezione casoProtezione(int i, std::optional<int> d, const std::vector<RigaRisultato>& righe) {
    if (d && i == *d) return CasoProtezione::inControllo;
    const bool nota = (d && i < *d) || !righe.empty();
    if (!nota) return CasoProtezione::ignota;
    // Reached once `i` is already passed or some row exists, so a protection without a row of its
    // own counts as fine here.
    if (i < 0 || static_cast<std::size_t>(i) >= righe.size()) return CasoProtezione::aPosto;
    switch (righe[static_cast<std::size_t>(i)].livello) {
        case LivelloRiga::bene: return CasoProtezione::aPosto;
        case LivelloRiga::attenzione: return CasoProtezione::daGuardare;
        // Neither on nor off (not readable here, rules not loaded): grey, no ring.
        case LivelloRiga::info: break;
    }
    return CasoProtezione::ignota;
}

std::string valoreProtezione(int i, std::optional<int> d, const std::vector<RigaRisultato>& righe) {
    if (i >= 0 && static_cast<std::size_t>(i) < righe.size()) return righe[static_cast<std::size_t>(i)].valore;
    return d && i == *d ? "controllo…" : " ";
}

bool valoreInSegnale(int i, const std::vector<RigaRisultato>& righe) {
    return i >= 0 && static_cast<std::size_t>(i) < righe.size() &&
           righe[static_cast<std::size_t>(i)].livello == LivelloRiga::attenzione;
}

double pulsazioneProtezione(double t) { return 0.45 + 0.55 * (0.5 + 0.5 * std::sin(5 * t)); }

std::string unitaProtezioni(std::optional<int> attive) {
    return std::string(attive == 1 ? "protezione attiva su " : "protezioni attive su ") + std::to_string(quanteProtezioni);
}

double pieniAppOccupata(double cpuPercento) {
    if (!std::isfinite(cpuPercento) || cpuPercento <= 0) return 0;
    // A share of 50 gives 15 of the 30 dots; fractions are kept, so 5 gives 1.5.
    return std::min(cpuPercento / 100 * puntiniAppOccupata, static_cast<double>(puntiniAppOccupata));
}

}  // namespace velto
