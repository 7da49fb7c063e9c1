/*
 * Paints a pill-shaped button, looking up the colours at each paint, so a changed scheme shows at
 * the next repaint.
 */
#include "interfaccia/PrivacyVista/TastoProvvisorio.h"

#include <QPainter>
#include <algorithm>

#include "interfaccia/App/Tinte.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"

namespace velto {

TastoProvvisorio::TastoProvvisorio(const QString& titolo, bool pieno, int larghezza, QWidget* genitore)
    : QAbstractButton(genitore), pieno_(pieno), larghezza_(larghezza) {
    setText(titolo);
    setCursor(Qt::PointingHandCursor);
    setObjectName(titolo);
}

int TastoProvvisorio::larghezzaPer(const QString& titolo) {
    // A 5-character title gives 76 and is raised to 110; a 12-character one gives 132.
    return std::max(110, 8 * static_cast<int>(titolo.size()) + 36);
}

QSize TastoProvvisorio::sizeHint() const { return {larghezza_, 34}; }

void TastoProvvisorio::paintEvent(QPaintEvent*) {
    const Tinte t = tintePer(schemaDi(this));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.4);
    // The inset keeps the 1.5-wide border, drawn half outside its path, from being cut off at the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (pieno_) {
        p.setPen(Qt::NoPen);
        p.setBrush(t.inchiostro);
    } else {
        QPen bordo(t.grigio, 1.5, Qt::DotLine);
        p.setPen(bordo);
        p.setBrush(Qt::NoBrush);
    }
    // Half the height as radius rounds the ends fully: at height 34 the shape is 32 high, with
    // radius 16.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(pieno_ ? t.fondo : t.inchiostro);
    p.setFont(carattere(QStringLiteral("Semi"), 13));
    p.drawText(r, Qt::AlignCenter, text());
}

}  // namespace velto
