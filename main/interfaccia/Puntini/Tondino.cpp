/*
 * Paints a dot of constant size in the middle of a fixed square widget.
 */
#include "interfaccia/Puntini/Tondino.h"

#include <QPainter>

namespace velto {

Tondino::Tondino(QColor colore, int lato, QWidget* genitore) : QWidget(genitore), colore_(colore) {
    setFixedSize(lato, lato);
}

void Tondino::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colore_);
    // The diameter does not depend on lato: in a square of 15 the dot starts 3.5 from each edge.
    const double r = diametroTondino / 2;
    p.drawEllipse(QRectF(width() / 2.0 - r, height() / 2.0 - r, diametroTondino, diametroTondino));
}

}  // namespace velto
