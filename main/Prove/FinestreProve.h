#pragma once
// The windows the tours and probes photograph and measure: the big window's
// pages in a window of the big window's size, and the menu-bar panel on its
// own glass card. Both force the tour's colour scheme on the whole app and
// turn the monitor's live readings on while some of them lives. Main thread only.
#include <functional>
#include <string>

class QWidget;

namespace velto {
class FinestraSagomata;
class PannelloPuntini;
}  // namespace velto

namespace velto::Prove {

inline constexpr int larghezzaFinestraProvePunti = 1200;
inline constexpr int altezzaFinestraProvePunti = 820;
inline constexpr double passoEsposizioneSecondi = 0.05;
inline constexpr const char* clienteProve = "prove";

// The tour's scheme on every view of the app from now on, whatever the setting says.
void forzaSchema(bool scuro);

// A fresh window of the big window's content, starting on the general check
// as on its first appearance, centred and in front; closing it releases it.
FinestraSagomata* apriFinestraProve(bool scuro);

// What keeps the window from holding still, empty when nothing does: a
// welcome playing, a change of scheme fading over it or (when `atteso`) a
// change of page fading inside it (what a picture of it or a reading of its
// layout waits for). The tours that photograph a page the moment it comes
// leave the page's fade out.
enum class CambioDiPagina { atteso, ignorato };
std::string motivoFinestraNonFerma(const QWidget& finestra, CambioDiPagina cambio = CambioDiPagina::atteso);

// Turns the loop until every shown window of the app holds still (VistaFerma.h
// and `motivoFinestraNonFerma`, a change of page included); a window still
// moving after 45 s ends the run with "FERMA: <nome> …" (GiraFinche.h).
void aspettaFinestreFerme(const std::string& nome);
// Calls `poi` once what the caller just staged has settled: posted first, so
// the work the change queued is under way, then every shown window still and
// the monitor's first readings in (MonitorPerFoto.h), each within 45 s.
void quandoFerme(std::string nome, std::function<void()> poi);

// Centres the window on each screen in turn until it is exposed there (looked
// at every 0.05 s, each screen for up to 45 s of real time), then calls `poi`;
// at once when there is no screen.
void rendiVisibile(QWidget* finestra, std::function<void()> poi);

// The menu-bar panel at its natural height on a borderless glass card, centred
// and in front. Closing the window hides it; the caller drops it.
struct PannelloProve {
    QWidget* finestra = nullptr;
    PannelloPuntini* vista = nullptr;
    // Fits the window to the panel's height now.
    void riadatta() const;
};
PannelloProve apriPannelloProve(bool scuro);

}  // namespace velto::Prove
