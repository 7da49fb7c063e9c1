/*
 * Holds the light and dark colour values and mixes pairs of colours. preparaSfumature builds a
 * ramp by calling mescolaPerAspetto in its direct sRGB mode at even steps, and indiceSfumatura
 * later turns an intensity into a position in that ramp. mescolaColori takes the perceptual route
 * through inOKLab and daOKLab. The functions keep no state between calls.
 */
#include "motore/Puntini/Colore.h"

#include <cmath>

namespace velto {

Inchiostri Inchiostri::per(Schema schema) {
    if (schema == Schema::scuro) {
        return {Colore::da8bit(14, 14, 14),   Colore::da8bit(243, 241, 236), Colore::da8bit(142, 139, 133),
                Colore::da8bit(42, 41, 40),   Colore::da8bit(38, 37, 36),    Colore::da8bit(255, 106, 61),
                Colore::da8bit(59, 216, 143)};
    }
    return {Colore::da8bit(255, 255, 255), Colore::da8bit(20, 20, 20),   Colore::da8bit(109, 106, 101),
            Colore::da8bit(232, 230, 226), Colore::da8bit(235, 233, 229), Colore::da8bit(219, 59, 13),
            Colore::da8bit(16, 135, 82)};
}

Colore bluVivo(Schema s) { return s == Schema::scuro ? Colore::da8bit(90, 162, 255) : Colore::da8bit(34, 114, 234); }
Colore bluProfondo(Schema s) { return s == Schema::scuro ? Colore::da8bit(52, 96, 204) : Colore::da8bit(20, 53, 126); }
Colore rossoEsci(Schema s) { return s == Schema::scuro ? Colore::da8bit(255, 69, 58) : Colore::da8bit(229, 55, 44); }
Colore grigioSulVetro(Schema s) { return s == Schema::scuro ? Inchiostri::per(s).grigio : Colore::da8bit(88, 85, 80); }

namespace {

// Undoes the sRGB encoding: 0.5 becomes about 0.214. Values near black, and negative ones, take
// the straight segment, so pow is not given a negative base.
double lineare(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Inverse of lineare; its threshold is the other curve's divided by 12.92.
double codificato(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

// A weighted sum makes both ends exact for finite values: f = 0 gives base and f = 1 gives altro.
// An f outside 0…1 extrapolates.
double tra(double base, double altro, double f) { return base * (1 - f) + altro * f; }

}  // namespace

ValoreOKLab inOKLab(double rosso, double verde, double blu) {
    const double r = lineare(rosso), g = lineare(verde), b = lineare(blu);
    // The weights in each of these three rows add up to 1, so white gives 1 in all three and ends
    // at L close to 1 with a and b close to 0.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Colore daOKLab(const ValoreOKLab& c, double alfa) {
    const double l_ = c.L + 0.3963377774 * c.a + 0.2158037573 * c.b;
    const double m_ = c.L - 0.1055613458 * c.a - 0.0638541728 * c.b;
    const double s_ = c.L - 0.0894841775 * c.a - 1.2914855480 * c.b;
    // Cubing undoes the cube roots taken in inOKLab.
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    // A mix of two displayable colours can land outside sRGB, so this runs before encoding; NaN
    // fails the comparison and becomes 0.
    auto limita = [](double v) { return v > 0 ? std::min(v, 1.0) : 0.0; };
    const double r = limita(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s);
    const double g = limita(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s);
    const double b = limita(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s);
    return {codificato(r), codificato(g), codificato(b), alfa};
}

Colore mescolaPerAspetto(const Colore& base, const Colore& altro, bool percettivo, double f) {
    if (std::isnan(f)) f = 0;  // a NaN would poison every channel
    const double alfa = tra(base.a, altro.a, f);
    if (!percettivo) return {tra(base.r, altro.r, f), tra(base.g, altro.g, f), tra(base.b, altro.b, f), alfa};
    const ValoreOKLab x = inOKLab(base.r, base.g, base.b);
    const ValoreOKLab y = inOKLab(altro.r, altro.g, altro.b);
    return daOKLab({tra(x.L, y.L, f), tra(x.a, y.a, f), tra(x.b, y.b, f)}, alfa);
}

Colore mescolaColori(const Colore& altro, const Colore& base, double frazione) {
    const double f = frazione > 0 ? std::min(frazione, 1.0) : 0.0;
    // The argument order changes here: mescolaPerAspetto wants the base first.
    return mescolaPerAspetto(base, altro, true, f);
}

std::vector<Colore> preparaSfumature(const Colore& base, const Colore& effetto, bool conEffetto) {
    // One entry is enough, because indiceSfumatura answers 0 for a ramp of that size.
    if (!conEffetto) return {base};
    std::vector<Colore> lista;
    lista.reserve(passiSfumatura + 1);
    // The bound is inclusive so that the last shade is the pure effect colour; k = 16 is the even
    // mix.
    for (std::size_t k = 0; k <= passiSfumatura; ++k)
        lista.push_back(mescolaPerAspetto(base, effetto, false, double(k) / double(passiSfumatura)));
    return lista;
}

std::size_t indiceSfumatura(std::size_t quante, double x) {
    if (quante <= 1) return 0;
    const double limitato = x > 0 ? std::min(x, 1.0) : 0.0;
    // An intensity of 0.7 gives 22.4, hence entry 22.
    const auto i = static_cast<std::size_t>(std::round(limitato * double(passiSfumatura)));
    return std::min(i, quante - 1);
}

}  // namespace velto
