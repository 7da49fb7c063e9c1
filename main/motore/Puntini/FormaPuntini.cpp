/*
 * Fits dots and gaps into a width and derives the height from the result. misuraPer chooses a
 * width, lets adattaAllaLarghezza settle scale and columns, and counts rows with righePer; the
 * network rows instead keep their dot count and vary the diameter. The functions keep no state.
 */
#include "motore/Puntini/FormaPuntini.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velto {

namespace {

constexpr int colonneNaturali = 34;

// Converting an out-of-range double to int is undefined behaviour, so the value is saturated
// first.
int interoLimitato(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

int righePer(int totale, int colonne) {
    if (totale <= 0) return 0;
    const long long c = std::max(colonne, 1);
    // Rounds up, so 10 dots in 4 columns take 3 rows; the sum is done in long long to avoid
    // overflow.
    return static_cast<int>((totale + c - 1) / c);
}

Adattamento FormaPuntini::adattaAllaLarghezza(double w) const {
    double scala = 1;
    if (ideali && *ideali > 0 && std::isfinite(w) && w > 0 && diametro + spazio > 0) {
        scala = w / ((diametro + spazio) * *ideali);
        scala = std::max(scala, 0.8);
        // The growth cap is applied last, so it wins over the 0.8 floor. With 10 ideal columns,
        // dots of 6, gaps of 3, width 180 and crescita 1.5, the scale 2 becomes 1.5 and 13 columns
        // fit.
        if (!(crescita > scala)) scala = crescita;
    }
    Adattamento a{1, diametro * scala, spazio * scala};
    const double passo = a.diametro + a.spazio;
    int entrano;
    if (std::isinf(w) && w > 0) entrano = std::numeric_limits<int>::max();
    else if (!(passo > 0)) entrano = std::numeric_limits<int>::max();  // dots of no size: no limit from the width
    else entrano = interoLimitato(std::floor((w + a.spazio) / passo));
    int colonne = massimo ? std::min(entrano, *massimo) : entrano;
    if (colonne <= 0) colonne = 1;
    else colonne = std::min(colonne, std::max(totale, 1));
    a.colonne = colonne;
    return a;
}

double FormaPuntini::larghezzaNaturale() const {
    const int n = std::max(totale, 1);
    // massimo takes precedence over ideali, and 34 columns apply when neither is set.
    int colonne = massimo ? std::min(*massimo, n) : !ideali ? std::min(colonneNaturali, n) : std::min(*ideali, n);
    colonne = std::max(colonne, 1);
    return (diametro + spazio) * colonne - spazio;
}

MisuraPunti FormaPuntini::misuraPer(std::optional<double> proposta) const {
    const double w = proposta && std::isfinite(*proposta) ? *proposta : larghezzaNaturale();
    const Adattamento a = adattaAllaLarghezza(w);
    const int righe = righePer(totale, a.colonne);
    const double h = (a.diametro + a.spazio) * righe - a.spazio;
    return {w, h > 0 ? h : 0};
}

double larghezzaColonna(double w, int figli, double spazio) {
    if (figli <= 0) return 0;
    const double c = (w - spazio * (figli - 1)) / figli;
    return c > 0 ? c : 0;
}

double diametroFileRete(double w, int totale) {
    const int n = std::max(totale, 0);
    const double spazi = std::max(n - 1, 0);
    // Solves w = n × d + (n − 1) × 0.4d for d: width 100 with 11 dots gives about 6.67. Zero width
    // with zero dots is 0/0, caught below as NaN.
    const double d = w / (0.4 * spazi + n);
    if (std::isnan(d)) return diametroMinimoRete;
    return std::clamp(d, diametroMinimoRete, diametroMassimoRete);
}

double altezzaFileRete(double w, int totale) {
    const double d = diametroFileRete(w, totale);
    return 2 * d + 0.4 * d;
}

double larghezzaIdealeFileRete(int totale) {
    const double d = diametroMassimoRete;
    return std::max((d + 0.4 * d) * std::max(totale, 0) - 0.4 * d, 0.0);
}

}  // namespace velto
