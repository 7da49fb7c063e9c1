#pragma once
// Small pieces the privacy and remedies pages share: a text in the kit's face
// and colour, a row that runs an action when clicked, a dimmed widget, and the
// column a page builds in, bare in the main window or in the modal card.
#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Puntini/Pallino.h"
#include "motore/Finestra/VoceIndice.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace velto {

QLabel* testoPagina(const QString& testo, const QString& peso, double punti, const QColor& colore,
                    bool aCapo = true);

// A widget that runs `azione` on a click while enabled (or a press from the
// keyboard or a screen reader); the press of the mouse stops here.
class Cliccabile final : public Premibile {
    Q_OBJECT
public:
    explicit Cliccabile(std::function<void()> azione, QWidget* genitore = nullptr)
        : Premibile(std::move(azione), genitore) {}

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Takes a page's old content out of its tree at once and deletes it once the
// current event is over (it may hold the button whose click is running). The
// old content is returned, alive until then, for `conservaCaselle`.
QWidget* scartaContenuto(QWidget*& contenuto);

// Draws the widget at `opacita`.
void attenua(QWidget* w, double opacita);

// A bare widget with a vertical layout, no margins, `spaziatura` apart (the layout in `layout`).
QWidget* colonna(int spaziatura, QVBoxLayout** layout = nullptr);
// A horizontal layout on `w`, no margins.
QHBoxLayout* linea(QWidget* w, int spaziatura);
// Each push button is as wide as its title asks: 8 points a character plus 36, at least 110.
int larghezzaTasto(const QString& titolo);
// The kit's dot in its tappable square.
Pallino* pallino(Pallino::Stato s);

class TastoPunti;
// A dotted button as wide as its title asks, named by its title, at the end of
// the row `riga`; `azione` runs on a click.
TastoPunti* aggiungiTasto(QHBoxLayout* riga, const QString& titolo, bool pieno, std::function<void()> azione);

// A page's list inside a scroll view without indicators, at most 380 points
// high when the page stands on its own.
QWidget* elencoScorrevole(QWidget* elenco, bool inPagina);

// Tells the main window that holds `pagina` that the page's panel closed, so
// that it goes back to its first page.
void annunciaChiusura(QWidget* pagina, VoceIndice voce);

// Rebuilds `pagina` when the app turns light or dark: its texts take their
// colours when they are made, so only a rebuild shows the new ones.
void ricostruisciAlCambioDiAspetto(QWidget* pagina, std::function<void()> ricostruisci);

// A vertical scroll view without bars or frame over `contenuto`, see-through.
QScrollArea* scorrimentoSenzaBarre(QWidget* contenuto);

// The column `pagina` builds its content in: the page itself inside the main
// window, the kit's modal card when shown on its own.
QVBoxLayout* colonnaPagina(QWidget* pagina, bool inPagina);

}  // namespace velto
