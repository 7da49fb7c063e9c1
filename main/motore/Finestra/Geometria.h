#pragma once
// The arithmetic of the shell's windows, with the origin at the top-left and y
// growing downwards (the screen's own coordinates here).
#include <optional>

namespace velto {

struct Dimensione {
    double larghezza = 0;
    double altezza = 0;
    bool operator==(const Dimensione&) const = default;
};

struct Rettangolo {
    double x = 0;
    double y = 0;
    double larghezza = 0;
    double altezza = 0;
    double destra() const { return x + larghezza; }
    double basso() const { return y + altezza; }
    bool operator==(const Rettangolo&) const = default;
};

// The largest size a window may take on a screen: 70 % of the visible area
// (rounded, halves away from zero), never below the window's minimum size.
Dimensione grandezzaMassima(const Rettangolo& visibile, const Dimensione& minima);

// A frame larger than the maximum (by more than half a point) shrunk to it,
// keeping its left and top edges; nothing when it already fits.
std::optional<Rettangolo> cornicePerMassimo(const Rettangolo& cornice, const Dimensione& massima);

// The zoom toggle: to the maximum size around the window's centre, and back to
// the frame remembered before (or 1200 × 820 around the centre).
struct Ingrandimento {
    Rettangolo meta;
    std::optional<Rettangolo> primaDiIngrandire;   // what to remember after this zoom
};
Ingrandimento ingrandimento(const Rettangolo& cornice, const Dimensione& massima, const Rettangolo& visibile,
                            const std::optional<Rettangolo>& primaDiIngrandire);

// True when the drag strip takes a point (in its own coordinates): the whole
// strip height over the sidebar column, a thin band elsewhere.
bool fasciaPrende(double x, double y, double larghezzaFascia);

// True when the pointer is in the corner where the window buttons show.
bool mostraPulsanti(bool schermoIntero, bool uscito, double xNellaFinestra, double yDallAlto);

// The rounded mask: a square image whose corners keep their shape when only the
// middle is stretched. For a radius of 42 the side is 134 with insets of 66.
struct MascheraArrotondata {
    double lato = 0;
    double bordo = 0;   // the cap inset on every side
};
MascheraArrotondata mascheraArrotondata(double raggio);

// The floating panel: the right edge of the screen, the full height of its
// visible area. A tray icon inside that strip (a tray the desktop does not keep
// out of the visible area) stays in view: the panel starts below an icon in
// the upper half of the area and ends above one in the lower half.
Rettangolo corniceDelPannello(const Rettangolo& schermo, const Rettangolo& visibile,
                              const std::optional<Rettangolo>& icona = std::nullopt);

// A frame moved so that its top-left corner lies in the visible area (the
// sidebar and the strip that drags the window stay reachable on a screen
// smaller than the window); a frame already there is unchanged.
Rettangolo angoloInVista(const Rettangolo& cornice, const Rettangolo& visibile);

// The rounded content panel of the main window for a content of W × H.
Rettangolo rettangoloPannelloContenuto(double larghezza, double altezza);

}  // namespace velto
