/*
 * Computes the icon's geometry and colours for a given side, then writes the same shape as SVG
 * text. formaIconaVelto scales its measures from the side, with a floor on the outline, and takes
 * the dots from disponiPuntiMarchio. svgIconaVelto calls it at 256 and only converts the result,
 * so a change to the shape belongs in formaIconaVelto.
 */
#include "motore/Marchio/FormaIcona.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "motore/Marchio/Marchio.h"

namespace velto {
namespace {

// Of the canvas: the margin the theme's icons keep around their shape, the
// tile's corner radius, the mark's side.
constexpr double margine = 1.0 / 16, raggio = 0.2, latoMarchio = 0.58;
constexpr double latoSvg = 256;

std::string numero(double v) {
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.3f", v);
    std::string s(testo);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string esadecimale(const Colore& c) {
    // Clamping keeps each component to two hex digits, so "#rrggbb" and its terminator exactly
    // fill the 8 bytes. Alpha is not written here; the outline's goes into stroke-opacity.
    auto componente = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char testo[8];
    std::snprintf(testo, sizeof testo, "#%02x%02x%02x", componente(c.r), componente(c.g), componente(c.b));
    return testo;
}

}  // namespace

FormaIcona formaIconaVelto(double lato) {
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    FormaIcona f;
    // On a side of 256 the margin is 16 and the tile is 224 wide, from 16 to 240.
    const double m = lato * margine;
    f.piastra = {m, m, lato - 2 * m, lato - 2 * m};
    f.raggioAngoli = lato * raggio;
    // At the small sizes an outline thinner than a pixel would vanish into the tile.
    f.bordo = std::max(1.0, lato / 96);
    f.fondo = k.fondo;
    f.linea = Colore{k.grigio.r, k.grigio.g, k.grigio.b, 0.4};
    f.inchiostro = k.inchiostro;
    // The dots are laid out from the origin, so they need shifting to the centre: for 256 the
    // mark's side is 148.48 and the shift 53.76.
    const double l = lato * latoMarchio, origine = (lato - l) / 2;
    f.punti = disponiPuntiMarchio(l, l * rigonfioPerLatoMarchio);
    for (Rettangolo& r : f.punti) {
        r.x += origine;
        r.y += origine;
    }
    return f;
}

std::string svgIconaVelto() {
    const FormaIcona f = formaIconaVelto(latoSvg);
    const double b = f.bordo / 2;   // the stroke is centred on its path: inset by half its width
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    // At 256 the outline is 2.667 wide, so the path starts at 17.333 and the stroke's outer edge
    // falls on the tile's edge at 16. The radius shrinks by the same half width to keep the
    // corners concentric.
    svg += "  <rect x=\"" + numero(f.piastra.x + b) + "\" y=\"" + numero(f.piastra.y + b) + "\" width=\"" +
           numero(f.piastra.larghezza - f.bordo) + "\" height=\"" + numero(f.piastra.altezza - f.bordo) +
           "\" rx=\"" + numero(f.raggioAngoli - b) + "\" fill=\"" + esadecimale(f.fondo) + "\" stroke=\"" +
           esadecimale(f.linea) + "\" stroke-opacity=\"" + numero(f.linea.a) + "\" stroke-width=\"" +
           numero(f.bordo) + "\"/>\n";
    for (const Rettangolo& r : f.punti) {
        svg += "  <circle cx=\"" + numero(r.x + r.larghezza / 2) + "\" cy=\"" + numero(r.y + r.altezza / 2) +
               "\" r=\"" + numero(r.larghezza / 2) + "\" fill=\"" + esadecimale(f.inchiostro) + "\"/>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace velto
