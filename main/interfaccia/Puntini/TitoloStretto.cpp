/*
 * Draws a one-line title at a size that follows its width: scala gives the factor, paintEvent
 * applies it and lets testoCheCi cut what still does not fit. The height is fixed from the
 * full-size font, so a shrinking title does not move the layout around it. The methods that make
 * it reachable set their own mark and then share stoConLAnello, which stores the ring's room in
 * margine_; measuring and painting both subtract it.
 */
#include "interfaccia/Puntini/TitoloStretto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/TestiTagliati.h"

namespace velto {

TitoloStretto::TitoloStretto(const QString& testo, const QFont& carattere, TestoTinto::Tinta colore,
                             double scalaMinima, QWidget* genitore)
    : QWidget(genitore), testo_(testo), carattere_(carattere), colore_(std::move(colore)), scalaMinima_(scalaMinima) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(carattere_).height())));
    // Measured as a view's headline by the size of its face.
    setProperty(proprietaPuntiDelTesto, carattere_.pointSizeF());
    segnaTesto(this);
    setAccessibleName(testo);
}

void TitoloStretto::impostaTesto(const QString& testo) {
    if (testo == testo_) return;
    testo_ = testo;
    setAccessibleName(testo);
    updateGeometry();
    update();
}

void TitoloStretto::rendiRaggiungibile() {
    setProperty("velto.avanzamento", true);
    stoConLAnello();
}

void TitoloStretto::rendiParoleDellaFine() {
    paroleDellaFine(this);
    stoConLAnello();
}

void TitoloStretto::rendiIngresso() {
    bersaglio(this);
    stoConLAnello();
}

void TitoloStretto::stoConLAnello() {
    setFocusPolicy(Qt::TabFocus);
    margine_ = rientroDallAnello;
    setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(carattere_).height())) + 2 * margine_);
    updateGeometry();
}

double TitoloStretto::scala() const {
    const double intera = QFontMetricsF(carattere_).horizontalAdvance(testo_);
    const double largo = width() - 2 * margine_;
    // An empty title measures 0 and leaves here, before the division.
    if (intera <= 0 || largo >= intera) return 1.0;
    // A title 200 wide in a room of 150 gives 0.75; with scalaMinima_ at 0.8 it stays at 0.8 and
    // paintEvent cuts the rest.
    return std::max(scalaMinima_, largo / intera);
}

QSize TitoloStretto::sizeHint() const {
    return {static_cast<int>(std::ceil(QFontMetricsF(carattere_).horizontalAdvance(testo_))) + 2 * margine_, height()};
}

// The zero width lets a layout give less than sizeHint asks, which is when scala falls below 1.
QSize TitoloStretto::minimumSizeHint() const { return {0, height()}; }

void TitoloStretto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = carattere_;
    f.setPointSizeF(carattere_.pointSizeF() * scala());
    p.setFont(f);
    p.setPen(qColore(colore_(inchiostriDi(this))));
    const QString mostrato = testoCheCi(this, testo_, QFontMetricsF(f), width() - 2 * margine_);
    // Baseline where the full-size text would sit, so a smaller title stays on the same line.
    const double base = QFontMetricsF(carattere_).ascent();
    p.drawText(QPointF(margine_, margine_ + base), mostrato);
    if (hasFocus()) disegnaFuocoSeCe(p, this, 8);
}

}  // namespace velto
