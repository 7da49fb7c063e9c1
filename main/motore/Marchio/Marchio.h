#pragma once
// The brand mark as pure arithmetic: four overlapping dots and the star in
// their hollow, coloured from a history of moods at any moment. Nothing is
// stored between frames: the state at a moment follows from the history and
// the time alone, so the view draws a frame and the tests ask for one alike.
#include <array>
#include <optional>
#include <vector>

#include "motore/Finestra/Geometria.h"
#include "motore/Puntini/Colore.h"

namespace velto {

enum class TintaMarchio { arancio, verde, blu };

struct UmoreMarchio {
    enum class Tipo { lavora, fatto, fermo };
    Tipo tipo = Tipo::fermo;
    TintaMarchio tinta = TintaMarchio::arancio;   // ignored at rest

    static UmoreMarchio lavora(TintaMarchio t) { return {Tipo::lavora, t}; }
    static UmoreMarchio fatto(TintaMarchio t) { return {Tipo::fatto, t}; }
    static UmoreMarchio fermo() { return {}; }
    bool operator==(const UmoreMarchio& o) const {
        return tipo == o.tipo && (tipo == Tipo::fermo || tinta == o.tinta);
    }
};

// One step: a mood and since when (seconds since 1 January 2001 UTC).
struct TappaMarchio {
    UmoreMarchio umore;
    double dal = 0;
    bool operator==(const TappaMarchio&) const = default;
};

struct StatoMarchio {
    std::array<Colore, 4> punti;   // top left, top right, bottom left, bottom right
    Colore stella;
    double e = 0;                  // star opacity
};

// Everything a mark's colours depend on besides the history and the time.
struct AmbienteMarchio {
    Schema schema = Schema::chiaro;
    bool suVetro = false;
};

inline constexpr double rigonfioMarchio = 0.6;
inline constexpr double passaggioSecondi = 0.7, lampoFattoSecondi = 1.54, salutoSecondi = 1.1;
inline constexpr double fineSalutoSecondi = 1.15;   // when the live mark removes a greeting

// The four dot squares of a mark of side `lato`; neighbours overlap along a chord `rigonfio` long.
std::array<Rettangolo, 4> disponiPuntiMarchio(double lato, double rigonfio);

// The star inside a rectangle: a start point and four cubic curves (control,
// control, end), closed.
struct PuntoMarchio {
    double x = 0, y = 0;
};
struct TracciatoStellina {
    PuntoMarchio inizio;
    std::array<std::array<PuntoMarchio, 3>, 4> curve;
};
TracciatoStellina stellina(const Rettangolo& r);

// The device blend: gamma-encoded components straight, the fraction clamped.
Colore mescolaColoriDispositivo(const Colore& meta, const Colore& base, double frazione);

// smooth(p): cubic ease in and out; rise(p): cubic ease out; p clamped to 0…1.
double morbida(double p);
double salita(double p);

Colore tintaPiena(TintaMarchio t, Schema s);
Colore tintaPallida(TintaMarchio t, const AmbienteMarchio& a);
StatoMarchio statoAriposo(Schema s);

// The state of the mark at `t` from the history up to step k (k < size).
StatoMarchio coloriMarchio(const std::vector<TappaMarchio>& storia, std::size_t k, double t, const AmbienteMarchio& a);

// How long the newest step's colour transition lasts.
double durataPassaggio(const std::vector<TappaMarchio>& storia);

// Greeting, `l` seconds after the tap (negative: none).
double rimbalzoPunto(double l, int punto);
double rimbalzoStella(double l, bool menoMoto);
double velaSaluto(double l, bool menoMoto);

// Whether the mark must redraw every frame now.
struct MotoMarchio {
    bool congelato = false;   // a fixed moment was given
    bool inVista = true;
    std::optional<double> saluto;
    double passaggioFinito = 0;   // NaN when no transition has been seen to end
};
bool marchioInMoto(const std::vector<TappaMarchio>& storia, double adesso, const MotoMarchio& m);

}  // namespace velto
