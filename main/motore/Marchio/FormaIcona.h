#pragma once
// Velto's app icon as geometry: the mark's four dots, in the proportions the
// status item draws them, on a rounded tile of the light scheme's paper, so the
// launcher, the task bar and the window's icon show the one mark on dark and
// light panels alike. The scalable file and the drawn sizes come from here.
#include <array>
#include <string>

#include "motore/Finestra/Geometria.h"
#include "motore/Puntini/Colore.h"

namespace velto {

// The chord along which neighbouring dots overlap, per unit of the mark's side
// (the status item's 0.5 on a 16-point mark).
inline constexpr double rigonfioPerLatoMarchio = 0.5 / 16;

struct FormaIcona {
    Rettangolo piastra;        // the rounded tile
    double raggioAngoli = 0;
    double bordo = 0;          // the width of the tile's outline, drawn inside it
    std::array<Rettangolo, 4> punti;   // top left, top right, bottom left, bottom right
    Colore fondo, linea, inchiostro;
};

// The icon on a square canvas of side `lato` (pixels or SVG units).
FormaIcona formaIconaVelto(double lato);

// The scalable icon: an SVG document on a 256-unit canvas.
std::string svgIconaVelto();

}  // namespace velto
