/*
 * Draws a list of result rows on a single widget, without a child widget per row. Painting,
 * tooltips, the requested height and the rectangles given to screen readers are therefore all
 * worked out from the same row heights. Those heights are computed anew from the rows and a width
 * at each use, so there is no cache to invalidate. New rows refresh the accessible texts and the
 * minimum height before the repaint is asked for.
 */
#include "interfaccia/PagineAPassi/ElencoRighe.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <numeric>

#include "interfaccia/PagineAPassi/RigaEsito.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto {

namespace {
constexpr int altezzaRiga = 38;
}

ElencoRighe::ElencoRighe(QWidget* genitore) : QWidget(genitore) {
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Minimum);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    mostraElementiAccessibili();
}

// The rows are drawn: a screen reader reads each as a text with its label and value.
void ElencoRighe::mostraElementiAccessibili() {
    std::vector<ElementoDisegnato> elementi(righe_.size());
    for (std::size_t i = 0; i < elementi.size(); ++i) {
        // Both callbacks look the row up by index when they are called, so an element still held
        // after the list has shrunk gives an empty name or rectangle instead of reading past the
        // end.
        elementi[i].nome = [this, i] { return i < righe_.size() ? testoInteroRiga(righe_[i]) : QString(); };
        elementi[i].ruolo = QAccessible::StaticText;
        elementi[i].rettangolo = [this, i] {
            const std::vector<int> a = altezze(width());
            if (i >= a.size()) return QRect();
            const int y = std::accumulate(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(i), 0);
            return QRect(0, y, width(), a[i]);
        };
    }
    mostraElementiDisegnati(this, std::move(elementi));
}

void ElencoRighe::impostaRighe(std::vector<RigaRisultato> righe) {
    if (righe == righe_) return;
    righe_ = std::move(righe);
    QStringList interi;
    for (const RigaRisultato& r : righe_) interi << testoInteroRiga(r);
    setAccessibleDescription(interi.join(u'\n'));
    mostraElementiAccessibili();
    seguiLarghezza();
    updateGeometry();
    update();
}

// A row on one line takes 38 pixels, so three of them give 114 in heightForWidth; a row on two
// lines adds altezzaRigaValore().
std::vector<int> ElencoRighe::altezze(int larghezza) const {
    std::vector<int> a;
    for (const RigaRisultato& r : righe_)
        a.push_back(altezzaRiga + (disponiRigaEsito(r, larghezza).dueRighe ? altezzaRigaValore() : 0));
    return a;
}

int ElencoRighe::heightForWidth(int larghezza) const {
    const std::vector<int> a = altezze(larghezza);
    return std::accumulate(a.begin(), a.end(), 0);
}

QSize ElencoRighe::sizeHint() const {
    // Until the widget has been given a size, its width() says nothing about the layout, so 400
    // stands in for it.
    return {400, heightForWidth(testAttribute(Qt::WA_Resized) ? width() : 400)};
}

void ElencoRighe::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    seguiLarghezza();
}

// Layouts that do not ask the height for the width still give the rows their room.
void ElencoRighe::seguiLarghezza() {
    const int alta = heightForWidth(testAttribute(Qt::WA_Resized) ? width() : 400);
    // Raising the minimum height can cause another resize, which comes back here; stopping at an
    // unchanged height ends that loop.
    if (alta == minimumHeight()) return;
    setMinimumHeight(alta);
    updateGeometry();
}

bool ElencoRighe::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* aiuto = static_cast<QHelpEvent*>(e);
    int y = 0;
    const std::vector<int> a = altezze(width());
    for (std::size_t i = 0; i < righe_.size(); y += a[i], ++i) {
        // A row owns its top pixel but not the one just past its bottom: with two rows of 38, y =
        // 38 belongs to the second.
        if (aiuto->pos().y() < y || aiuto->pos().y() >= y + a[i]) continue;
        // Only a row cut for want of room has more to say than it shows.
        if (disponiRigaEsito(righe_[i], width()).tagliata) {
            QToolTip::showText(aiuto->globalPos(), testoInteroRiga(righe_[i]), this);
            return true;
        }
        break;
    }
    QToolTip::hideText();
    e->ignore();
    return true;
}

void ElencoRighe::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    int y = 0;
    const std::vector<int> a = altezze(width());
    for (std::size_t i = 0; i < righe_.size(); ++i) {
        disegnaRigaEsito(p, QRectF(0, y, width(), a[i]), righe_[i], k);
        // The separator is the last pixel line inside the row's own height, so altezze needs no
        // extra room for it.
        p.fillRect(QRect(17, y + a[i] - 1, width() - 17, 1), qColore(k.linea));
        y += a[i];
    }
}

}  // namespace velto
