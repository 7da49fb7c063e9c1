/*
 * Decides from its arguments alone and reads no clock; a click exactly 350 ms after the closing
 * does nothing, one at 351 ms opens.
 */
#include "motore/Avvio/ClicVoce.h"

namespace velto {

EffettoClic effettoClicVoce(bool pannelloAperto, std::chrono::steady_clock::time_point adesso,
                            std::optional<std::chrono::steady_clock::time_point> chiusoAlle) {
    if (pannelloAperto) return EffettoClic::chiudi;
    if (!chiusoAlle) return EffettoClic::apri;
    return adesso - *chiusoAlle > pausaRiaperturaPannello ? EffettoClic::apri : EffettoClic::niente;
}

}  // namespace velto
