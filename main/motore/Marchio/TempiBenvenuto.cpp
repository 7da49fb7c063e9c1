/*
 * Computes the welcome animation as functions of a time in seconds. quadroBenvenuto fills one
 * frame by combining eased progress values, each made from a start time and a duration, with
 * damped springs for the dots and the mark. The clock function supplies the time, and the cover
 * and content functions read the same time line, so no state is kept between frames.
 */
#include "motore/Marchio/TempiBenvenuto.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "motore/Marchio/Marchio.h"

namespace velto {

namespace {

// A non-finite value counts as no progress, which keeps NaN out of the frame.
double taglia(double x) { return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0; }
Colore verso(const Colore& a, const Colore& b, double f) { return mescolaColori(b, a, f); }

// A brief swell while a colour changes: 0 outside 0 < p < 1.
double gobba(double p) { return p > 0 && p < 1 ? (1 - p) * std::sin(std::numbers::pi * p) : 0; }

// Dot order of the squares (top left, top right, bottom left, bottom right) → turn.
constexpr std::array<int, 4> turnoDelPunto{0, 1, 3, 2};
// Indexed by turn, not by square: the bottom right dot has turn 2 and starts at 0.37.
constexpr std::array<double, 4> ritardoDelTurno{0.13, 0.25, 0.37, 0.49};

// Here n is the turn. Each colour step starts from the previous step's result, so their order
// matters: for turn 2 the first change runs from 1.21 to 1.66 and the second begins at 1.92.
PuntoBenvenuto punto(double t, int n, const Inchiostri& k, const Colore& G, bool menoMoto) {
    const double E = t - ritardoDelTurno[static_cast<std::size_t>(n)];
    const double h = (t - 1.72 - 0.1 * n) / 0.45;
    Colore c = k.inchiostro;
    c = verso(c, k.segnale, frenata((t - 1.01 - 0.1 * n) / 0.45));
    c = verso(c, G, frenata(h / 0.45));
    c = verso(c, k.verde, frenata((h - 0.3) / 0.7));
    c = verso(c, G, frenata((t - 2.42) / 0.55));
    c = verso(c, k.inchiostro, frenata(((t - 3.12) - 0.09) * 2));
    PuntoBenvenuto p;
    p.colore = c;
    // A damped spring from 0 that overshoots before settling at 1: at E = 0.35 it gives about
    // 1.06.
    const double H = E > 0 ? 1 - std::exp(-8 * E) * std::cos(9 * E) : 0;
    p.scala = menoMoto ? 1 : H * (1 + 0.07 * (gobba((t - 1.01 - 0.1 * n) / 0.45) + gobba(h)));
    p.opacita = menoMoto ? frenata(E / 0.45) : std::min(1.0, std::max(0.0, 6 * E));
    return p;
}

}  // namespace

double frenata(double x) { return 1 - std::pow(1 - taglia(x), 4); }

QuadroBenvenuto quadroBenvenuto(double t, Schema schema, bool menoMoto) {
    const Inchiostri k = Inchiostri::per(schema);
    const Colore G = mescolaColoriDispositivo(k.verde, k.fondo, 0.22);
    QuadroBenvenuto q;
    q.menoMoto = menoMoto;
    for (std::size_t i = 0; i < 4; ++i) q.punti[i] = punto(t, turnoDelPunto[i], k, G, menoMoto);

    const double a = t - 3.12;
    if (!menoMoto && a >= 0) {
        // The dip ends at 0.9 exactly where the spring starts, so the scale does not jump at 0.18.
        if (a < 0.18) q.scalaMarchio = 1 - 0.1 * frenata(a / 0.18);
        else {
            const double g = a - 0.18;
            q.scalaMarchio = 0.9 + 0.1 * (1 - std::exp(-8 * g) * std::cos(9 * g));
        }
    }
    // The star comes in from 2.50 to 3.05 and goes out from 3.12 to 3.40.
    const double e1 = frenata((t - 2.42 - 0.08) / 0.55), e2 = frenata((t - 3.12) / 0.28);
    const double eOut = frenata((t - 5.2) / 0.42), eFirma = frenata((t - 3.62 - 0.3) / 0.6);
    q.opacitaStella = e1 * (1 - e2);
    q.scalaStella = menoMoto ? 1 : (1 - 0.6 * e2) * (0.55 + 0.45 * e1);
    for (std::size_t i = 0; i < q.lettere.size(); ++i) q.lettere[i] = frenata((t - 3.62 - 0.06 * double(i)) / 0.28);
    q.parolaVisibile = t >= 3.62;
    q.scorrimento = std::pow(1 - taglia(2 * (t - 3.62)), 4);
    q.opacitaGruppo = 1 - eOut;
    q.sfocaturaGruppo = menoMoto ? 0 : 18 * eOut;
    q.scalaGruppo = menoMoto ? 1 : 1 + 0.04 * eOut;
    q.opacitaFirma = (1 - eOut) * eFirma;
    q.sfocaturaFirma = menoMoto ? 0 : 5 * (1 - eFirma) + 18 * eOut;
    q.scalaFirma = q.scalaGruppo;
    return q;
}

double orologioBenvenuto(bool mostra, bool saltato, std::optional<double> inizio, std::optional<double> suono,
                         double adesso) {
    // Past durataSecondi, so entrataContenuto gives no entry and the content stands complete.
    if (!mostra || saltato) return benvenuto::finitoSecondi;
    if (!inizio) return 0;
    return suono ? *suono : adesso - *inizio;
}

double aperturaCornice(double t) { return morbida((t - 5.35) / 0.6); }

FormaCornice formaCornice(double w, double h, double c) {
    FormaCornice f;
    // For 1000 × 700 this is 698 × 684 at 294,8, leaving 8 at the right and bottom.
    f.interno = {294, 8, w - 286 - 16, h - 16};
    // With c = 0 this is the full space, with c = 1 it equals interno; the radius goes from 42 to
    // 34 likewise.
    f.esterno = {294 * c, 8 * c, w + (f.interno.larghezza - w) * c, h + (f.interno.altezza - h) * c};
    f.raggioEsterno = std::max(0.0, 42 - 8 * c);
    return f;
}

std::optional<double> entrataContenuto(bool mostra, double t) {
    if (!mostra || t >= benvenuto::durataSecondi) return std::nullopt;
    // Negative before the entry starts: t = 6 gives -0.32, which frenata turns into 0, so the
    // content waits unseen.
    return t - benvenuto::inizioEntrataSecondi;
}

double progressoEntrata(std::optional<double> entrata, int posto) {
    if (!entrata) return 1;
    // Place 4 starts 0.3 seconds in and is complete at 0.72; the entry itself lasts 0.98.
    return frenata((*entrata - 0.075 * posto) / 0.42);
}

bool benvenutoDaMostrare(bool richiesto, bool installata, bool visto) {
    if (richiesto) return true;
    return installata && !visto;
}

}  // namespace velto
