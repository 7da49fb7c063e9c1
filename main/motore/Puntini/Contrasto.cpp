/*
 * Measures contrast by linearising both colours, weighting their channels into a luminance and
 * dividing lighter by darker, so argument order does not matter and alpha is ignored.
 */
#include "motore/Puntini/Contrasto.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

double lineare(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luce(const Colore& c) { return 0.2126 * lineare(c.r) + 0.7152 * lineare(c.g) + 0.0722 * lineare(c.b); }

}  // namespace

double rapportoContrasto(const Colore& a, const Colore& b) {
    const double la = luce(a), lb = luce(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace velto
