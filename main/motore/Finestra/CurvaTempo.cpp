#include "motore/Finestra/CurvaTempo.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

double bezier(double s, double p1, double p2) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

}  // namespace

double CurvaTempo::valore(double quotaTempo) const {
    const double t = std::clamp(quotaTempo, 0.0, 1.0);
    // x(s) is monotonic for control points inside 0…1: bisection always converges.
    double basso = 0, alto = 1, s = t;
    for (int i = 0; i < 60; ++i) {
        s = (basso + alto) / 2;
        if (bezier(s, c0x, c1x) < t) basso = s;
        else alto = s;
    }
    return bezier(s, c0y, c1y);
}

}  // namespace velto
