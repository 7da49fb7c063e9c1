#pragma once
// Small pieces the privacy and remedies pages share: a text in the kit's face
// and colour, a row that runs an action when clicked, a dimmed widget, and the
// column a page builds in, bare in the main window or in the modal card.
#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace velto {

QLabel* testoPagina(const QString& testo, const QString& peso, double punti, const QColor& colore,
                    bool aCapo = true);

// A widget that runs `azione` on a click while enabled.
class Cliccabile final : public QWidget {
public:
    explicit Cliccabile(std::function<void()> azione, QWidget* genitore = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> azione_;
};

// Takes a page's old content out of its tree at once and deletes it once the
// current event is over (it may hold the button whose click is running).
void scartaContenuto(QWidget*& contenuto);

// Draws the widget at `opacita`.
void attenua(QWidget* w, double opacita);

// A bare column with `spaziatura` between children (its layout through `layout`),
// and a bare row layout set on `w`.
QWidget* colonna(int spaziatura, QVBoxLayout** layout = nullptr);
QHBoxLayout* linea(QWidget* w, int spaziatura);

// A bottom-bar push button is as wide as its title asks: 8 points a character plus 36, at least 110.
int larghezzaTasto(const QString& titolo);

// A vertical scroll view without bars or frame over `contenuto`, see-through.
QScrollArea* scorrimentoSenzaBarre(QWidget* contenuto);

// The column `pagina` builds its content in: the page itself inside the main
// window, the kit's modal card when shown on its own.
QVBoxLayout* colonnaPagina(QWidget* pagina, bool inPagina);

}  // namespace velto
