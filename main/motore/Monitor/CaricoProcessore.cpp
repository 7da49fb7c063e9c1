/*
 * Turns cumulative tick counters into busy shares. The class keeps the last reading, replaces it
 * with the new one and passes both to the two free functions, which share one per-core step
 * calculation; fractions become percentages only at the end. Readings must arrive in the order
 * they were taken, since each result covers the time since the previous call.
 */
#include "motore/Monitor/CaricoProcessore.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velto {

namespace {

// Unsigned subtraction is modulo 2^32: a counter that wrapped gives the true step.
std::uint64_t passo(std::uint32_t ora, std::uint32_t prima) { return static_cast<std::uint32_t>(ora - prima); }

struct Passi {
    std::uint64_t occupati = 0;
    std::uint64_t totali = 0;
    // Two readings with no tick between them give 0 instead of dividing by zero.
    double frazione() const { return totali ? static_cast<double>(occupati) / static_cast<double>(totali) : 0.0; }
};

Passi passiDelCore(const TicchiCore& prima, const TicchiCore& dopo) {
    Passi p;
    p.occupati = passo(dopo.utente, prima.utente) + passo(dopo.sistema, prima.sistema) + passo(dopo.nice, prima.nice);
    p.totali = p.occupati + passo(dopo.riposo, prima.riposo);
    return p;
}

}  // namespace

double frazioneOccupata(const std::vector<TicchiCore>& prima, const std::vector<TicchiCore>& dopo) {
    if (dopo.empty() || dopo.size() != prima.size()) return 0;
    // Ticks are summed before dividing, so a core weighs by its elapsed ticks: 50 busy of 100 and
    // 0 of 300 give 0.125, not the 0.25 that averaging the fractions would.
    Passi tutti;
    for (std::size_t i = 0; i < dopo.size(); ++i) {
        const Passi p = passiDelCore(prima[i], dopo[i]);
        tutti.occupati += p.occupati;
        tutti.totali += p.totali;
    }
    return tutti.frazione();
}

std::vector<double> frazioniPerCore(const std::vector<TicchiCore>& prima, const std::vector<TicchiCore>& dopo) {
    std::vector<double> r;
    for (std::size_t i = 0; i < std::min(prima.size(), dopo.size()); ++i) r.push_back(passiDelCore(prima[i], dopo[i]).frazione());
    return r;
}

std::optional<QuotaProcessore> CaricoProcessore::aggiorna(const std::vector<TicchiCore>& lettura) {
    // Compared before the move below, which takes the old reading out of `precedente_`.
    const bool confrontabile = !lettura.empty() && lettura.size() == precedente_.size();
    const auto prima = std::move(precedente_);
    precedente_ = lettura;
    if (!confrontabile) return std::nullopt;
    QuotaProcessore q;
    for (const double f : frazioniPerCore(prima, lettura)) q.perCore.push_back(100.0 * f);
    q.totale = 100.0 * frazioneOccupata(prima, lettura);
    return q;
}

}  // namespace velto
