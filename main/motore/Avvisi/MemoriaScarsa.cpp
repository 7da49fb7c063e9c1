#include "motore/Avvisi/MemoriaScarsa.h"

#include "motore/Avvisi/MisureAvvisi.h"

namespace velto {

namespace {
constexpr int pressioneAttenzione = 2, pressioneCritica = 4;
}  // namespace

int pressionePerAvvisi(const MemoriaSistema& m) {
    if (m.pressione != pressioneCritica) return m.pressione;
    // `usata` is the total less MemAvailable; an unreadable total tells nothing against the kernel.
    if (m.totale == 0 || m.usata > m.totale) return m.pressione;
    const long double disponibile = static_cast<long double>(m.totale - m.usata);
    const bool poca = disponibile * 100 < static_cast<long double>(m.totale) * misure::sogliaMemoriaDisponibilePercento;
    return poca ? pressioneCritica : pressioneAttenzione;
}

}  // namespace velto
