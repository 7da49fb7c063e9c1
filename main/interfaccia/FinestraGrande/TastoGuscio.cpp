/*
 * Draws a capsule of fixed size and leaves clicks and keys to QAbstractButton. Entering and
 * leaving set the hover flag and ask for a repaint; painting combines that flag with the kind
 * chosen at construction and the current tints.
 */
#include "interfaccia/FinestraGrande/TastoGuscio.h"

#include <QPainter>

#include "interfaccia/App/AspettoApp.h"
#include "interfaccia/App/Tinte.h"

namespace velto {

TastoGuscio::TastoGuscio(const QString& titolo, bool pieno, int larghezza, QWidget* genitore)
    : QAbstractButton(genitore), pieno_(pieno) {
    setText(titolo);
    setFixedSize(larghezza, 44);
    setCursor(Qt::PointingHandCursor);
    connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, this, qOverload<>(&QWidget::update));
}

void TastoGuscio::enterEvent(QEnterEvent*) {
    sopra_ = true;
    update();
}
void TastoGuscio::leaveEvent(QEvent*) {
    sopra_ = false;
    update();
}

void TastoGuscio::paintEvent(QPaintEvent*) {
    const Tinte t = tintePer(AspettoApp::condiviso().schema());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the whole one-pixel outline inside the widget. At 120 by 44 the
    // capsule is 119 by 43, with a corner radius of 21.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (pieno_) {
        p.setPen(Qt::NoPen);
        p.setBrush(sopra_ ? conOpacita(t.inchiostro, 0.85) : t.inchiostro);
    } else {
        p.setPen(QPen(conOpacita(t.inchiostro, 0.25), 1));
        p.setBrush(sopra_ ? conOpacita(t.inchiostro, 0.06) : Qt::transparent);
    }
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(carattereGuscio("Semi", 13.5));
    p.setPen(pieno_ ? t.fondo : t.inchiostro);
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace velto
