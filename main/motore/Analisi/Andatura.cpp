/*
 * Turns the few marks of a run into a progress value that can be asked for at any instant, using a
 * curve from earlier runs. inizia loads the learned curve, or a built-in one; segna records the
 * marks; stima computes the value; concludi fixes the end and blends the run into the stored
 * curve. A mark's share (q) and the shown value (p) are different scales, since p follows time.
 * The lock guards the run's state, while the settings are read and written outside it.
 */
#include "motore/Analisi/Andatura.h"

#include <algorithm>
#include <cmath>

#include "piattaforma/Impostazioni.h"

namespace velto {
namespace {

// Fixed numbers of the pace.
constexpr double sogliaPassoSuccessivo = 0.0001;
constexpr double tettoPrimaDellaFine = 0.96;
constexpr double quotaInUnPasso = 0.85;
// Must match the -2.3 in avanzamentoA, so that the curve is at quotaInUnPasso exactly when the
// expected time is up.
constexpr double divisoreCurva = 0.8997411562771962;   // 1 − e^(−2.3)
constexpr double secondiPerVelocita = 2;
constexpr double velocitaMinima = 0.4, velocitaMassima = 4;
constexpr double passoBreveSecondi = 0.5;
constexpr double salitaFinaleSecondi = 0.7;
constexpr double lucePienaSecondi = 1.0;
constexpr double spegnimentoSecondi = 0.55;
constexpr std::size_t tappeMinimePerUsare = 5;
constexpr std::size_t tappeMinimePerImparare = 8;
constexpr double secondiMinimiPerImparare = 2;
constexpr double pesoVecchio = 0.4, pesoNuovo = 0.6;

using T = Andatura::Tappa;

const std::vector<T> curvaLeggero{{0.03, 0},   {0.08, 0.2}, {0.19, 0.2}, {0.22, 1.7}, {0.25, 3.6}, {0.28, 3.7},
                                  {0.31, 3.7}, {0.34, 5.1}, {0.9, 5.1},  {0.93, 5.1}, {0.97, 5.1}};
const std::vector<T> curvaIntermedio{{0.03, 0},    {0.08, 0.2},  {0.16, 0.5},  {0.19, 8},    {0.22, 11},
                                     {0.25, 17.3}, {0.28, 17.4}, {0.31, 17.4}, {0.34, 19.8}, {0.36, 19.8},
                                     {0.38, 20.4}, {0.42, 20.4}, {0.74, 23.4}, {0.77, 30.1}, {0.86, 32.4},
                                     {0.9, 32.9},  {0.93, 32.9}, {0.97, 36.9}};
const std::vector<T> curvaProfondo{{0.03, 0},     {0.08, 0.1},   {0.16, 0.3},   {0.19, 6},     {0.22, 8.3},
                                   {0.25, 11.7},  {0.28, 11.7},  {0.31, 11.7},  {0.34, 12.8},  {0.36, 12.8},
                                   {0.38, 13.3},  {0.42, 13.3},  {0.74, 15.5},  {0.77, 19.4},  {0.83, 19.4},
                                   {0.86, 25.2},  {0.9, 25.7},   {0.93, 25.7},  {0.966, 25.7}, {0.968, 25.7},
                                   {0.97, 25.8}};

double quota(double s, double durata) { return durata > 0 ? std::min(s / durata, 1.0) : 1.0; }

}  // namespace

std::pair<std::vector<T>, double> Andatura::curvaPredefinita(GradoControllo grado) {
    switch (grado) {
        case GradoControllo::leggero: return {curvaLeggero, 5.4};
        case GradoControllo::profondo: return {curvaProfondo, 26.5};
        case GradoControllo::intermedio: break;
    }
    return {curvaIntermedio, 38};
}

// A curve of fewer than 5 marks, or lasting 1 second or less, is replaced whole; this also covers
// the empty answer of leggiAndatura.
Andatura Andatura::perGrado(const std::vector<T>& tappe, GradoControllo grado, double durata) {
    Andatura a;
    if (tappe.size() >= tappeMinimePerUsare && durata > 1) {
        a.mappa = tappe;
        a.durataMappa = durata;
    } else {
        std::tie(a.mappa, a.durataMappa) = curvaPredefinita(grado);
    }
    return a;
}

// Converts a share q into a share of time, on straight lines between the points, from 0 to a
// closing point at (1, durataMappa). With the light curve, q = 0.2 lies a third of the way from
// 0.19 (0.2 s) to 0.22 (1.7 s): 0.7 s of 5.4, about 0.13.
double Andatura::frazioneTempo(double q) const {
    double qPrima = 0, fPrima = 0;
    auto prova = [&](double qp, double sp, double& risultato) {
        const double f = quota(sp, durataMappa);
        if (qp >= q) {
            risultato = qp > qPrima ? fPrima + (q - qPrima) * (f - fPrima) / (qp - qPrima) : f;
            return true;
        }
        qPrima = qp;
        fPrima = f;
        return false;
    };
    double r = 1;
    for (const T& t : mappa)
        if (prova(t.q, t.s, r)) return r;
    if (prova(1, durataMappa, r)) return r;
    return 1;
}

// Starts from the last recorded step and heads for the time share of the curve's next mark,
// slowing down as it gets near. Needs at least one entry in passi.
double Andatura::avanzamentoA(double s) const {
    const Passo& ultimo = passi.back();
    const double e = frazioneTempo(ultimo.q);
    const auto prossima = std::find_if(mappa.begin(), mappa.end(),
                                       [&](const T& t) { return t.q > ultimo.q + sogliaPassoSuccessivo; });
    const double f = prossima != mappa.end() ? std::max(quota(prossima->s, durataMappa), e) : std::max(1.0, e);
    // If the marks so far were due after 10 s and took 15, the next leg is stretched by 1.5; the
    // factor stays between 0.4 and 4.
    double g = (f - e) * durataMappa;
    // Seconds to the next point, at the speed this run has shown so far.
    if (durataMappa * e > secondiPerVelocita)
        g *= std::clamp(ultimo.s / (durataMappa * e), velocitaMinima, velocitaMassima);
    double traguardo;
    // The target never lies behind the value already shown, and the last leg aims at 0.96 to leave
    // room for the final rise.
    if (f < tettoPrimaDellaFine) traguardo = std::max(f, ultimo.p);
    else traguardo = ultimo.p <= tettoPrimaDellaFine ? tettoPrimaDellaFine : ultimo.p;
    const double delta = s - ultimo.s;
    double h = 0;
    // An instant before the last step leaves the value where it was. A leg under half a second,
    // zero included, is timed as half a second, which also avoids dividing by zero.
    if (delta >= 0) h = g >= passoBreveSecondi ? delta / g : 2 * delta;
    // At h = 1 both branches give 0.85, so there is no jump. After that the rest shrinks slowly: h
    // = 3 gives 0.85 + 0.15 × 0.5 = 0.925.
    const double l = h <= 1 ? quotaInUnPasso * (1 - std::exp(-2.3 * h)) / divisoreCurva
                            : quotaInUnPasso + (1 - quotaInUnPasso) * (1 - 1 / (1 + (h - 1) * 0.5));
    return ultimo.p + (traguardo - ultimo.p) * l;
}

// Ignores a repeated, backward or NaN share and anything after the end. The value is computed
// before the step is added, so the new leg starts where the old one had got to.
void Andatura::segnaPasso(double q, double s) {
    if (fine || !(q > passi.back().q)) return;
    const double p = avanzamentoA(s);
    passi.push_back({q, s, p});
}

std::vector<T> Andatura::tappeDaPassi() const {
    std::vector<T> r;
    for (std::size_t i = 1; i < passi.size(); ++i) r.push_back({passi[i].q, passi[i].s});
    return r;
}

std::string chiaveAndaturaSpazio(GradoControllo grado) {
    if (grado == GradoControllo::intermedio) return "andaturaSpazio";
    return "andaturaSpazio-" + std::string(testoGrado(grado));
}

std::pair<std::vector<T>, double> leggiAndatura(GradoControllo grado, const Impostazioni& impostazioni) {
    const auto lista = impostazioni.lista(chiaveAndaturaSpazio(grado));
    // The list holds the duration and then pairs of share and seconds, so its length is odd: 5.4,
    // 0.03, 0, 0.08, 0.2 is a 5.4 s run with two marks.
    if (!lista || lista->size() < 3 || lista->size() % 2 == 0) return {{}, 0};
    std::vector<double> numeri;
    for (const ValoreImpostazione& v : *lista) {
        double n;
        if (const auto* d = std::get_if<double>(&v.valore)) n = *d;
        else if (const auto* i = std::get_if<std::int64_t>(&v.valore)) n = static_cast<double>(*i);
        else return {{}, 0};
        if (!std::isfinite(n)) return {{}, 0};
        numeri.push_back(n);
    }
    std::vector<T> tappe;
    for (std::size_t i = 1; i + 1 < numeri.size(); i += 2) tappe.push_back({numeri[i], numeri[i + 1]});
    return {tappe, numeri[0]};
}

AndaturaAnalisi& AndaturaAnalisi::condivisa() {
    static AndaturaAnalisi a(Impostazioni::condivise());
    return a;
}

AndaturaAnalisi::AndaturaAnalisi(Impostazioni& impostazioni)
    : impostazioni_(impostazioni), inizio_(orologio().monotono()) {}

double AndaturaAnalisi::secondiDa(Orologio::Monotono adesso) const {
    return std::chrono::duration<double>(adesso - inizio_).count();
}

void AndaturaAnalisi::inizia(GradoControllo grado) {
    const auto [tappe, durata] = leggiAndatura(grado, impostazioni_);
    std::lock_guard g(lucchetto_);
    a_ = Andatura::perGrado(tappe, grado, durata);
    inizio_ = orologio().monotono();
    grado_ = grado;
}

void AndaturaAnalisi::segna(double q) {
    std::lock_guard g(lucchetto_);
    if (a_) a_->segnaPasso(q, secondiDa(orologio().monotono()));
}

// Takes no lock: the caller must hold it, as concludi does. An incomplete run still gets its end
// fixed but teaches nothing, like one with fewer than 8 marks or of 2 seconds or less.
std::optional<AndaturaAnalisi::Appreso> AndaturaAnalisi::segnaFine(bool completa) {
    const double s = secondiDa(orologio().monotono());
    if (a_ && !a_->fine) a_->fine = std::pair(s, a_->avanzamentoA(s));
    if (!completa || !a_) return std::nullopt;
    std::vector<T> tappe = a_->tappeDaPassi();
    if (tappe.size() < tappeMinimePerImparare || !(s > secondiMinimiPerImparare)) return std::nullopt;
    return Appreso{std::move(tappe), s, grado_};
}

void AndaturaAnalisi::concludi(bool completa) {
    std::optional<Appreso> appreso;
    {
        std::lock_guard g(lucchetto_);
        appreso = segnaFine(completa);
    }
    if (!appreso) return;
    // Uses the grade saved with the finished run, since grado_ may already belong to a new run
    // once the lock is released.
    const auto [vecchie, dVecchia] = leggiAndatura(appreso->grado, impostazioni_);
    const double d = appreso->secondi;
    double durata = d;
    std::vector<T> tappe = appreso->tappe;
    if (vecchie.size() > 4 && dVecchia > 1) {
        // Blend with what was learned before: 40 % old, 60 % new, in shares of time.
        durata = pesoVecchio * dVecchia + pesoNuovo * d;
        Andatura vecchia;
        vecchia.mappa = vecchie;
        vecchia.durataMappa = dVecchia;
        // With 30 s learned and 20 s now, durata is 24. A mark at half of the old time and at 8 s
        // of the new run lands at (0.4 × 0.5 + 0.6 × 0.4) × 24 = 10.56 s.
        for (T& t : tappe) t.s = (pesoVecchio * vecchia.frazioneTempo(t.q) + pesoNuovo * t.s / d) * durata;
    }
    ListaImpostazioni valori;
    valori.reserve(1 + 2 * tappe.size());
    auto numero = [&valori](double n) {
        ValoreImpostazione v;
        v.valore = n;
        valori.push_back(std::move(v));
    };
    numero(durata);
    for (const T& t : tappe) {
        numero(t.q);
        numero(t.s);
    }
    ValoreImpostazione lista;
    lista.valore = std::move(valori);
    impostazioni_.scrivi(chiaveAndaturaSpazio(appreso->grado), std::move(lista));
}

StimaAndatura AndaturaAnalisi::stima(Orologio::Monotono adesso) const {
    std::lock_guard g(lucchetto_);
    if (!a_) return {0, 1};
    const double trascorsi = secondiDa(adesso);
    if (!a_->fine) return {a_->avanzamentoA(trascorsi), 1};
    const auto [sFine, pFine] = *a_->fine;
    const double x = trascorsi - sFine;
    const double t = std::clamp(x / salitaFinaleSecondi, 0.0, 1.0);
    // Rises fast and then eases out: 0.35 s after the end, t is 0.5 and 0.875 of the remaining way
    // is covered.
    const double p = pFine + (1 - pFine) * (1 - std::pow(1 - t, 3));
    // The rise time cancels out, so the second value starts to fall 1 s after the end, is at half
    // at 1.275 s and reaches 0 at 1.55 s.
    const double h = std::clamp((x - salitaFinaleSecondi - (lucePienaSecondi - salitaFinaleSecondi)) / spegnimentoSecondi,
                                0.0, 1.0);
    return {p, 1 - h * h * (3 - 2 * h)};
}

StimaAndatura AndaturaAnalisi::stima() const { return stima(orologio().monotono()); }

}  // namespace velto
