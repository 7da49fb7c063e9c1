/*
 * Cancels a run once: the registered engine work stops first, then the pending waits are woken.
 */
#include "motore/Controlli/CompitoControllo.h"

#include <utility>

namespace velto {

void CompitoControllo::annulla() {
    if (annullato) return;
    annullato = true;
    if (auto f = std::move(fermaLavoro)) f();
    // Taken out of the map first, so a wake that changes `risvegli` cannot disturb this loop.
    auto svegli = std::move(risvegli);
    risvegli.clear();
    for (auto& [n, s] : svegli) s();
}

}  // namespace velto
