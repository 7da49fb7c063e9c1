/*
 * Draws a button as bare text, measured and painted in the same font so that the title fits the
 * fixed size its hint asks for.
 */
#include "interfaccia/Controlli/TastoSemplice.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Puntini/TestiKit.h"

namespace velto {

TastoSemplice::TastoSemplice(const QString& titolo, QWidget* genitore) : QAbstractButton(genitore) {
    setText(titolo);
    setObjectName(titolo);
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TastoSemplice::sizeHint() const {
    const QFontMetricsF m(carattere("Semi", 13));
    // Fractions are rounded up so the last letter is not cut: a title 80.3 wide asks for 81 + 2 =
    // 83. The height adds room for the focus underline.
    return {static_cast<int>(std::ceil(m.horizontalAdvance(text()))) + 2,
            static_cast<int>(std::ceil(m.height())) + spazioSottolineatura + 1};
}

void TastoSemplice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = qColore(inchiostriDi(this).inchiostro);
    // Disabled is tested first, so it wins over pressed.
    if (!isEnabled()) c.setAlphaF(static_cast<float>(opacitaTastoSpento));
    else if (isDown()) c.setAlphaF(static_cast<float>(opacitaPremuto));
    p.setPen(c);
    p.setFont(carattere("Semi", 13));
    p.drawText(sopraLaLinea(this), Qt::AlignLeft | Qt::AlignVCenter, text());
    sottolineaFuocoSeCe(p, this);
}

}  // namespace velto
