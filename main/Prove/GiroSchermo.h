#pragma once
// The tour of the real screen ("--giro-schermo <cartella>"): after a normal
// launch, the main window, the tray panel and the alert pill as the X server
// shows them, whatever the window manager and compositor do to them. The
// whole screen is grabbed (never a window's own drawing) in light and dark,
// at the window's smallest and default size, on every page and every sheet
// that replaces a page. Pictures are "<composto|piatto>-<size>-<nn>-<what>-
// <chiaro|scuro>.png"; the process ends with status 0 after the last one.
// Each grab waits, with a deadline, for the screen to hold still; a screen
// that does not ends the tour with status 3 and a "FERMA" line naming it.
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace velto {
class FinestraGrande;
}

namespace velto::Prove {

// The time between the two grabs that must agree before a picture: the
// screen holds still at least that long. Real time, never scaled.
inline constexpr int intervalloFotoSchermoMs = 100;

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
