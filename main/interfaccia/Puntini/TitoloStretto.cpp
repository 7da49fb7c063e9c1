#include "interfaccia/Puntini/TitoloStretto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/TestiTagliati.h"

namespace velto {

TitoloStretto::TitoloStretto(const QString& testo, const QFont& carattere, TestoTinto::Tinta colore,
                             double scalaMinima, QWidget* genitore)
    : QWidget(genitore), testo_(testo), carattere_(carattere), colore_(std::move(colore)), scalaMinima_(scalaMinima) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(carattere_).height())));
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

double TitoloStretto::scala() const {
    const double intera = QFontMetricsF(carattere_).horizontalAdvance(testo_);
    if (intera <= 0 || width() >= intera) return 1.0;
    return std::max(scalaMinima_, width() / intera);
}

QSize TitoloStretto::sizeHint() const {
    return {static_cast<int>(std::ceil(QFontMetricsF(carattere_).horizontalAdvance(testo_))), height()};
}

QSize TitoloStretto::minimumSizeHint() const { return {0, height()}; }

void TitoloStretto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = carattere_;
    f.setPointSizeF(carattere_.pointSizeF() * scala());
    p.setFont(f);
    p.setPen(qColore(colore_(inchiostriDi(this))));
    const QString mostrato = testoCheCi(this, testo_, QFontMetricsF(f), width());
    // Baseline where the full-size text would sit, so a smaller title stays on the same line.
    const double base = QFontMetricsF(carattere_).ascent();
    p.drawText(QPointF(0, base), mostrato);
}

}  // namespace velto
