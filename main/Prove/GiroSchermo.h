#pragma once
// The tour of the real screen ("--giro-schermo <cartella>"): after a normal
// launch, the main window, the tray panel and the alert pill as the X server
// shows them, whatever the window manager and compositor do to them. The
// whole screen is grabbed (never a window's own drawing) in light and dark,
// at the window's smallest and default size, on every page and every sheet
// that replaces a page. Pictures are "<composto|piatto>-<size>-<nn>-<what>-
// <chiaro|scuro>.png"; the process ends with status 0 after the last one.
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace velto {
class FinestraGrande;
}

namespace velto::Prove {

// Seconds a page is given to fade in, a sheet to show, the panel to slide in.
inline constexpr double attesaPaginaSchermoSecondi = 0.7;
inline constexpr double attesaComparsaSchermoSecondi = 1.4;

struct MisuraGiro {
    int larghezza = 0, altezza = 0;
};
// The window's smallest size first, then the size it opens at.
std::vector<MisuraGiro> misureDelGiroSchermo();

// "piatto-1080x780-03-sicurezza-scuro.png".
std::string nomeFotoSchermo(bool composto, MisuraGiro m, int indice, const std::string& cosa, bool scuro);

// The screen as the X server shows it now; a null image where nothing can be grabbed.
QImage schermoIntero();

// At the end of a normal launch: the tour, when the switch and its folder were given.
void avviaGiroSchermo(std::function<void()> apriPannello, std::function<void()> chiudiPannello,
                      FinestraGrande& grande);

}  // namespace velto::Prove
