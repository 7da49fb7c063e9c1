/*
 * Computes the mark's shape, its colours at a given moment and the greeting's movement, as
 * functions of their arguments alone. coloriMarchio walks back through the history to find the
 * state a step began from, then hands it to giro, lampo or fusione according to the mood.
 * marchioInMoto tells whether frames are still needed, and relies on durataPassaggio agreeing with
 * the transition coloriMarchio picks.
 */
#include "motore/Marchio/Marchio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velto {

namespace {

// Infinity becomes 0 as well, not 1.
double taglia(double p) { return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0; }

// "A moved towards B by f": the perceptual blend with A as the base.
Colore verso(const Colore& a, const Colore& b, double f) { return mescolaColori(b, a, f); }

// Ring positions run clockwise from the top left: dots 0, 1, 3, 2.
constexpr std::array<int, 4> posizioneNelGiro{0, 1, 3, 2};

// The star's colour is blended only when both ends have a star. Appearing, it takes the target's
// colour at once; disappearing, it keeps its old one. The opacity alone does the fade, so the
// transparent black of the resting state never tints it.
StatoMarchio fusione(const StatoMarchio& da, const StatoMarchio& a, double D) {
    if (D >= passaggioSecondi) return a;
    const double m = morbida(D / passaggioSecondi);
    StatoMarchio s;
    for (std::size_t i = 0; i < 4; ++i) s.punti[i] = verso(da.punti[i], a.punti[i], m);
    if (a.e > 0) s.stella = da.e > 0 ? verso(da.stella, a.stella, m) : a.stella;
    else s.stella = da.stella;
    s.e = da.e + m * (a.e - da.e);
    return s;
}

StatoMarchio fattoPieno(TintaMarchio t, const AmbienteMarchio& a) {
    const Colore P = tintaPallida(t, a);
    return {{P, P, P, P}, tintaPiena(t, a.schema), 1};
}

StatoMarchio giro(const StatoMarchio& da, TintaMarchio tinta, double D, const AmbienteMarchio& a) {
    const Colore T = tintaPiena(tinta, a.schema), P = tintaPallida(tinta, a);
    const double x = da.e;
    double s0 = 0, e = 0;
    // A visible star first fades out for 0.6 s while the dots hold still; without one the ring
    // starts at once.
    if (x > 0.01) {
        s0 = 0.6;
        e = x * (1 - morbida(D / 0.6));
    }
    // Each ring position lasts half a second, so a lap takes two. With no star, D = 2.6 gives u =
    // 5.2 and n = 5: the head is position 1, rising to full tint, and the tail is position 0,
    // fading to pale.
    const double u = 2 * (D - s0);
    StatoMarchio s{da.punti, da.stella, e};
    if (u < 0) return s;
    const int n = static_cast<int>(std::floor(u));
    const double f = u - n;
    const int testa = n % 4, coda = (n + 3) % 4;
    for (std::size_t i = 0; i < 4; ++i) {
        const int p = posizioneNelGiro[i];
        // True only in the first lap: dots the head has not reached keep the colour they had
        // before the work began.
        if (p > n) s.punti[i] = da.punti[i];
        else if (p == testa) s.punti[i] = verso(n < 4 ? da.punti[i] : P, T, salita(f / 0.55));
        else if (n > 0 && p == coda) s.punti[i] = verso(T, P, morbida(f / 0.85));
        else s.punti[i] = P;
    }
    return s;
}

// The dots reach full tint in 0.32 s, hold for 0.12 s, then pale over 1.1 s while the star comes
// up. These add up to lampoFattoSecondi (1.54), when the state equals fattoPieno, so coloriMarchio
// switches to it without a jump; change them together.
StatoMarchio lampo(const StatoMarchio& da, TintaMarchio tinta, double D, const AmbienteMarchio& a) {
    const Colore T = tintaPiena(tinta, a.schema), P = tintaPallida(tinta, a);
    const double x = da.e;
    const double m1 = D < 0 ? 0 : salita(D / 0.32);
    const double m2 = morbida((D - 0.32 - 0.12) / 1.1);
    StatoMarchio s;
    for (std::size_t i = 0; i < 4; ++i) s.punti[i] = verso(verso(da.punti[i], T, m1), P, m2);
    s.stella = x > 0.01 ? verso(da.stella, T, m2) : T;
    s.e = x + (1 - x) * m2;
    return s;
}

// A damped swing around scale 1: with amplitude 0.45, x = 0.1 gives about 1.21. Outside the 0.9 s
// window, and for NaN, the scale is exactly 1.
double molla(double x, double ampiezza) {
    if (!(x > 0 && x <= 0.9)) return 1;
    return 1 + ampiezza * std::exp(-6 * x) * std::sin(10 * x);
}

}  // namespace

std::array<Rettangolo, 4> disponiPuntiMarchio(double L, double g) {
    // Neighbouring centres are 2q apart, so half the chord and q are the legs of a right triangle
    // whose hypotenuse is the radius: L = 16 and g = 6 give q = 4 and r = 5. With a positive chord
    // the dots reach r - q outside the mark's square.
    const double q = L / 4, r = std::sqrt((g / 2) * (g / 2) + q * q);
    return {Rettangolo{q - r, q - r, 2 * r, 2 * r}, Rettangolo{3 * q - r, q - r, 2 * r, 2 * r},
            Rettangolo{q - r, 3 * q - r, 2 * r, 2 * r}, Rettangolo{3 * q - r, 3 * q - r, 2 * r, 2 * r}};
}

TracciatoStellina stellina(const Rettangolo& ret) {
    // The star is centred in the largest square that fits. 0.5523 is the usual factor for a
    // quarter circle drawn as a cubic; here the arcs bow inwards, leaving four points.
    const double s = std::min(ret.larghezza, ret.altezza), r = s / 4, k = 0.5523 * r;
    const double dx = ret.x + (ret.larghezza - s) / 2, dy = ret.y + (ret.altezza - s) / 2;
    auto p = [&](double x, double y) { return PuntoMarchio{x + dx, y + dy}; };
    return {p(2 * r, r),
            {{{p(2 * r, r + k), p(3 * r - k, 2 * r), p(3 * r, 2 * r)},
              {p(3 * r - k, 2 * r), p(2 * r, 3 * r - k), p(2 * r, 3 * r)},
              {p(2 * r, 3 * r - k), p(r + k, 2 * r), p(r, 2 * r)},
              {p(r + k, 2 * r), p(2 * r, r + k), p(2 * r, r)}}}};
}

Colore mescolaColoriDispositivo(const Colore& meta, const Colore& base, double f) {
    return mescolaPerAspetto(base, meta, false, taglia(f));
}

double morbida(double p) {
    p = taglia(p);
    return p < 0.5 ? 4 * p * p * p : 1 - std::pow(2 - 2 * p, 3) / 2;
}

double salita(double p) {
    p = taglia(p);
    return 1 - std::pow(1 - p, 3);
}

Colore tintaPiena(TintaMarchio t, Schema s) {
    const Inchiostri k = Inchiostri::per(s);
    switch (t) {
        case TintaMarchio::arancio: return k.segnale;
        case TintaMarchio::verde: return k.verde;
        case TintaMarchio::blu: break;
    }
    return bluVivo(s);
}

Colore tintaPallida(TintaMarchio t, const AmbienteMarchio& a) {
    const double f = !a.suVetro ? 0.2 : a.schema == Schema::scuro ? 0.55 : 0.45;
    return mescolaColoriDispositivo(tintaPiena(t, a.schema), Inchiostri::per(a.schema).fondo, f);
}

StatoMarchio statoAriposo(Schema s) {
    const Colore i = Inchiostri::per(s).inchiostro;
    return {{i, i, i, i}, Colore{0, 0, 0, 0}, 0};
}

StatoMarchio coloriMarchio(const std::vector<TappaMarchio>& storia, std::size_t k, double t,
                           const AmbienteMarchio& a) {
    if (storia.empty()) return statoAriposo(a.schema);
    k = std::min(k, storia.size() - 1);
    const TappaMarchio& tappa = storia[k];
    const double D = t - tappa.dal;
    if (D < 0) return k > 0 ? coloriMarchio(storia, k - 1, tappa.dal, a) : statoAriposo(a.schema);
    // The start is the state the previous step had reached when this one began, so an interrupted
    // transition goes on from the colours on show. The recursion goes one level deeper for each
    // earlier step.
    const StatoMarchio da = k > 0 ? coloriMarchio(storia, k - 1, tappa.dal, a) : statoAriposo(a.schema);
    const UmoreMarchio& u = tappa.umore;
    switch (u.tipo) {
        case UmoreMarchio::Tipo::lavora: return giro(da, u.tinta, D, a);
        case UmoreMarchio::Tipo::fatto:
            if (k > 0 && storia[k - 1].umore.tipo == UmoreMarchio::Tipo::lavora)
                return D >= lampoFattoSecondi ? fattoPieno(u.tinta, a) : lampo(da, u.tinta, D, a);
            return fusione(da, fattoPieno(u.tinta, a), D);
        case UmoreMarchio::Tipo::fermo: break;
    }
    return fusione(da, statoAriposo(a.schema), D);
}

double durataPassaggio(const std::vector<TappaMarchio>& storia) {
    const std::size_t n = storia.size();
    // The same test as in coloriMarchio: if the two differed, marchioInMoto could stop the redraw
    // before the flash ends.
    if (n >= 2 && storia[n - 2].umore.tipo == UmoreMarchio::Tipo::lavora &&
        storia[n - 1].umore.tipo == UmoreMarchio::Tipo::fatto)
        return lampoFattoSecondi;
    return passaggioSecondi;
}

double rimbalzoPunto(double l, int punto) {
    // Indexed by dot, not by ring position: the delays grow clockwise, 0, 1, 3, 2. At l = 0.2 dot
    // 1 is already swinging and dot 3 still waits.
    static constexpr std::array<double, 4> ritardi{0, 0.11, 0.33, 0.22};
    if (!(l >= 0)) return 1;
    return molla(l - ritardi[static_cast<std::size_t>(std::clamp(punto, 0, 3))], 0.45);
}

double rimbalzoStella(double l, bool menoMoto) {
    const double y = l - 0.46;
    if (menoMoto || !(l >= 0) || !(y > 0 && y <= 0.9)) return 1;
    return 1 + 0.95 * std::exp(-6 * y) * std::sin(10 * y);
}

// Nonzero only with menoMoto, when the star does not bounce: half a sine wave, from 0 to 0.22 at
// 0.45 s and back.
double velaSaluto(double l, bool menoMoto) {
    if (!menoMoto || !(l >= 0 && l < 0.9)) return 0;
    return 0.22 * std::sin(std::numbers::pi * l / 0.9);
}

bool marchioInMoto(const std::vector<TappaMarchio>& storia, double adesso, const MotoMarchio& m) {
    if (m.congelato || !m.inVista || storia.empty()) return false;
    const TappaMarchio& ultima = storia.back();
    if (ultima.umore.tipo == UmoreMarchio::Tipo::lavora) return true;
    if (m.saluto && adesso - *m.saluto < salutoSecondi) return true;
    // NaN differs from every number, so when no end has been seen the duration alone decides.
    return adesso - ultima.dal < durataPassaggio(storia) && m.passaggioFinito != ultima.dal;
}

}  // namespace velto
