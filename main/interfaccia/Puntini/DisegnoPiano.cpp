/*
 * Paints the fills in plan order, so later circles cover earlier ones, and leaves the painter's
 * state as it found it.
 */
#include "interfaccia/Puntini/DisegnoPiano.h"

#include <QPainter>

#include "interfaccia/Puntini/Aspetto.h"

namespace velto {

void disegnaPiano(QPainter& p, const std::vector<Riempimento>& piano, QPointF origine) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // setOpacity replaces the value, hence the product: 0.5 outside and 0.4 here give 0.2.
    const double opacitaBase = p.opacity();
    for (const Riempimento& f : piano) {
        p.setOpacity(opacitaBase * f.opacita);
        p.setBrush(qColore(f.colore));
        p.drawEllipse(QRectF(origine.x() + f.x, origine.y() + f.y, f.diametro, f.diametro));
    }
    p.restore();
}

}  // namespace velto
