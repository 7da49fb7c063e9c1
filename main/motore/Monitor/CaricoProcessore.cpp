#include "motore/Monitor/CaricoProcessore.h"

#include <cstdint>
#include <utility>

namespace velto {

namespace {

// Unsigned subtraction is modulo 2^32: a counter that wrapped gives the true step.
std::uint64_t passo(std::uint32_t ora, std::uint32_t prima) { return static_cast<std::uint32_t>(ora - prima); }

}  // namespace

std::optional<QuotaProcessore> CaricoProcessore::aggiorna(const std::vector<TicchiCore>& lettura) {
    const bool confrontabile = !lettura.empty() && lettura.size() == precedente_.size();
    const auto prima = std::move(precedente_);
    precedente_ = lettura;
    if (!confrontabile) return std::nullopt;
    QuotaProcessore q;
    std::uint64_t occupatiTutti = 0, totaliTutti = 0;
    for (std::size_t i = 0; i < lettura.size(); ++i) {
        const auto& a = lettura[i];
        const auto& b = prima[i];
        const std::uint64_t occupati =
            passo(a.utente, b.utente) + passo(a.sistema, b.sistema) + passo(a.nice, b.nice);
        const std::uint64_t totali = occupati + passo(a.riposo, b.riposo);
        q.perCore.push_back(totali ? 100.0 * static_cast<double>(occupati) / static_cast<double>(totali) : 0.0);
        occupatiTutti += occupati;
        totaliTutti += totali;
    }
    q.totale = totaliTutti ? 100.0 * static_cast<double>(occupatiTutti) / static_cast<double>(totaliTutti) : 0.0;
    return q;
}

}  // namespace velto
