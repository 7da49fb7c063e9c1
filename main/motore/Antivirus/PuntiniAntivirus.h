#pragma once
// The arithmetic of the antivirus screens' dot figures: the pulsing step dot,
// the one-line dot progress and the per-core row that wraps by whole runs.
// Every frame is a pure function of its inputs and of the time the caller gives.
#include <cstdint>
#include <vector>

#include "motore/Puntini/Colore.h"

namespace velto {

// A step dot: not yet, being worked on now (it pulses), done.
enum class StatoPasso { dopo, adesso, fatto };

inline constexpr double latoPallinoAntivirus = 14;
inline constexpr double durataCambioPallinoS = 0.35;

// How far the working dot is from `vuoto` toward `segnale` at `t` seconds:
// 0.45 + 0.55 × (0.5 + 0.5 × sin 5t); a time that is not a number counts as 0.
double quotaPulsazione(double t);
Colore colorePallinoAntivirus(StatoPasso stato, double t, const Inchiostri& k);

// The dotted progress bar: 8-point dots on a 12-point pitch.
inline constexpr double diametroAvanzamento = 8;
inline constexpr double passoAvanzamento = 12;
// How many dots fit in a width (at least one; not a number counts as 0).
int puntiniInLarghezza(double larghezza);
// How many of `n` are lit for a fraction (clamped to 0…1, not a number is 0).
int puntiniAccesi(int n, double quota);

// The per-core row: at most 16 runs of `per` dots, wrapped by whole runs.
inline constexpr int valoriCoreInFila = 16;
struct FormaCoreInFila {
    int colonne = 1;   // a multiple of `per`
    int righe = 0;
    double altezza = 0;
};
FormaCoreInFila formaCoreInFila(double larghezza, int valori, int per, double diametro, double spazio);
double idealeCoreInFila(int valori, int per, double diametro, double spazio);
// The lit dots of a run for a value: half-dot steps, halves away from zero; 0 when not lit.
double accesiDelValore(double valore, int per, bool accesi);
// The topmost dot of a run turns to the signal colour above this value.
inline constexpr double sogliaCaldo = 0.9;

}  // namespace velto
