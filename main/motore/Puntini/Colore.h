#pragma once
// The kit's colours as plain numbers: the seven-colour palette of each colour
// scheme, the three extra named colours, and the two blends (perceptual in
// OKLab, and direct on the gamma-encoded sRGB components). No drawing here,
// so the arithmetic is tested without a display.
#include <array>
#include <cstddef>
#include <vector>

namespace velto {

// sRGB, gamma-encoded, each component 0…1.
struct Colore {
    double r = 0, g = 0, b = 0, a = 1;
    static constexpr Colore da8bit(int rosso, int verde, int blu) {
        return Colore{rosso / 255.0, verde / 255.0, blu / 255.0, 1.0};
    }
    bool operator==(const Colore&) const = default;
};

enum class Schema { chiaro, scuro };

struct Inchiostri {
    Colore fondo;       // background; cut-outs inside pictograms
    Colore inchiostro;  // text, lit dots, pictograms
    Colore grigio;      // secondary text
    Colore vuoto;       // unlit dots
    Colore linea;       // thin rules
    Colore segnale;     // accent; default colour of the dot effects
    Colore verde;       // good state; busy dots

    // Dark gives the dark column; every other scheme the light one.
    static Inchiostri per(Schema schema);
};

Colore bluVivo(Schema schema);
Colore bluProfondo(Schema schema);
Colore rossoEsci(Schema schema);
// The grey of small text the sidebar draws on the window's glass (its machine
// line, its summary's notes): the glass is darker than a page, and the page's
// grey would read under 4.5:1 on it in the light scheme.
Colore grigioSulVetro(Schema schema);

struct ValoreOKLab {
    double L = 0, a = 0, b = 0;
};
// Gamma-encoded sRGB (0…1) to OKLab, and back to gamma-encoded sRGB with the
// linear components clamped to 0…1.
ValoreOKLab inOKLab(double rosso, double verde, double blu);
Colore daOKLab(const ValoreOKLab& lab, double alfa = 1.0);

// The resolver behind every blend: `frazione` 0 is `base`, 1 is `altro`.
// Perceptual mixes in OKLab; otherwise the sRGB components are interpolated
// directly, without clamping. Alpha is always interpolated directly.
Colore mescolaPerAspetto(const Colore& base, const Colore& altro, bool percettivo, double frazione);

// Perceptual blend: the colour to mix in first, then the base; the fraction is
// clamped to 0…1 (anything not above 0, NaN included, is 0).
Colore mescolaColori(const Colore& altro, const Colore& base, double frazione);

// The colour ramp that the dot effects index into: the base alone without an
// effect; with one, 33 shades from the base (0) to the effect colour (32),
// interpolated on the sRGB components.
inline constexpr std::size_t passiSfumatura = 32;
std::vector<Colore> preparaSfumature(const Colore& base, const Colore& effetto, bool conEffetto);

// The entry for an intensity: 0 with one entry; otherwise the intensity clamped
// to 0…1 (NaN counts as 0) × 32, rounded half away from zero.
std::size_t indiceSfumatura(std::size_t quante, double intensita);

}  // namespace velto
