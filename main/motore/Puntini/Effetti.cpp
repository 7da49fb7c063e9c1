/*
 * Turns a dot's place and a time into a light intensity, and converts effects to and from their
 * names. intensitaCampo numbers dots row by row, while intensitaColonna converts a dot counted
 * from the bottom into the same row and cell terms, so neighbouring columns together show one
 * continuous pattern. The noise is a hash of the cell number, so nothing is remembered between
 * frames.
 */
#include "motore/Puntini/Effetti.h"

#include <algorithm>
#include <cmath>

namespace velto {

namespace {

constexpr std::uint64_t scostamentoAndatura = 0xD1B78CEECB438C25ull;

double limita01(double v) { return v > 0 ? std::min(v, 1.0) : 0.0; }

// Eases 0…1 onto itself with flat ends: 0.5 stays 0.5 and 0.25 drops to about 0.16. The input must
// already lie in 0…1.
double liscia(double s) { return s * s * (3 - 2 * s); }

double onda(double tempo, double col, double riga) {
    return liscia(std::sin(tempo * 2.1 - 0.3 * col - 0.45 * riga) * 0.5 + 0.5);
}

double raggio(double dx, double dy, double tempo) {
    const double v = std::sin(-0.6 * std::sqrt(dx * dx + dy * dy) + 4.2 * tempo) * 0.5 + 0.5;
    // Cubing narrows the bright ring: a half-height 0.5 falls to 0.125.
    return v * v * v;
}

// The noise delays a dot's start by up to 2.4, then it brightens over 0.4 and stays lit; by time
// 2.8 the whole picture is on.
double grana(double tempo, std::uint64_t stato) { return limita01((tempo - 2.4 * rumore(stato)) / 0.4); }

}  // namespace

std::string_view testoEffetto(Effetto e) {
    switch (e) {
        case Effetto::nessuno: return "nessuno";
        case Effetto::onda: return "onda";
        case Effetto::grana: return "grana";
        case Effetto::raggio: return "raggio";
        case Effetto::cursore: return "cursore";
    }
    return "nessuno";
}

std::optional<Effetto> effettoDaTesto(std::string_view testo) {
    for (Effetto e : tuttiGliEffetti)
        if (testoEffetto(e) == testo) return e;
    return std::nullopt;
}

std::uint64_t mescolaRumore(std::uint64_t s) {
    std::uint64_t z = s ^ (s >> 29);
    z *= 0xBF58476D1CE4E5B9ull;
    return z ^ (z >> 32);
}

// State 0 hashes to 0, so dot 0 has no delay in grana.
double rumore(std::uint64_t s) { return double(mescolaRumore(s) % 10000) / 10000.0; }

double attenuazione(Effetto e) { return e == Effetto::raggio ? 1.0 : 0.75; }

long long testaCursore(double tempo, long long quanti) {
    if (quanti < 1) quanti = 1;
    const double avanti = std::trunc(tempo * 70);
    if (!std::isfinite(avanti)) return 0;
    // The remainder is taken in floating point and cast afterwards, when it is small enough to
    // fit. Time 2 with 100 dots gives 140, hence dot 40.
    return static_cast<long long>(std::fmod(avanti, double(quanti)));
}

double intensitaCampo(Effetto e, int i, int colonne, int righe, int totale, double tempo,
                      const std::optional<Andatura>& andatura) {
    if (e == Effetto::nessuno) return 0;
    colonne = std::max(colonne, 1);
    const std::uint64_t stato = std::uint64_t(i) * passoRumore;
    if (andatura) {
        const double u = rumore(stato);
        // A dot completes once progress passes its own noise u. At p = 0.5, dots with u up to
        // 0.465 are done and those from 0.535 are untouched; the factor 1.07 lets even the highest
        // u finish at p = 1.
        const double m = liscia(limita01((andatura->p * 1.07 - u) / 0.07));
        const double w = std::sin(rumore(stato + scostamentoAndatura) * 6.283 + tempo * 1.7) * 0.5 + 0.5;
        // Untouched dots shimmer between 0 and 0.14, finished ones between 0.8 and 1.
        return ((1 - m) * 0.14 * w + (0.2 * w + 0.8) * m) * andatura->luce;
    }
    const double col = i % colonne, riga = i / colonne;
    switch (e) {
        case Effetto::onda: return onda(tempo, col, riga);
        case Effetto::grana: return grana(tempo, stato);
        case Effetto::raggio: return raggio(col - (colonne - 1) / 2.0, (riga - (righe - 1) / 2.0) * 1.4, tempo);
        case Effetto::cursore: {
            const long long h = testaCursore(tempo, totale);
            // The dimmer tail does not wrap: with the head on dot 0 there is none.
            return i == h ? 1.0 : i == h - 1 ? 0.35 : 0.0;
        }
        case Effetto::nessuno: break;
    }
    return 0;
}

double intensitaColonna(Effetto e, int j, int punti, int indice, int colonne, double tempo) {
    const double r = punti - 1 - j;  // row counted from the top
    const long long cella = static_cast<long long>(r) * colonne + indice;
    switch (e) {
        case Effetto::nessuno: return 0;
        case Effetto::onda: {
            const double s = std::sin(-0.45 * r - 0.3 * indice + 2.1 * tempo) * 0.5 + 0.5;
            return liscia(s);
        }
        case Effetto::grana: return grana(tempo, std::uint64_t(cella) * passoRumore);
        case Effetto::raggio: return raggio(indice - (colonne - 1) / 2.0, (r - (punti - 1) / 2.0) * 1.4, tempo);
        case Effetto::cursore: {
            const long long p = testaCursore(tempo, std::max(1LL, static_cast<long long>(colonne) * punti));
            return cella == p ? 1.0 : cella == p - 1 ? 0.35 : 0.0;
        }
    }
    return 0;
}

}  // namespace velto
