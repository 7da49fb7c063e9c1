/*
 * Paints a dot field at a fixed size taken from its dots. New data, effect time and the fill
 * animation all write into the same stored data and ask for a repaint, and painting rebuilds the
 * plan from it.
 */
#include "interfaccia/Puntini/CampoPuntini.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/DisegnoPiano.h"

namespace velto {

namespace {

int pixelInteri(double v) {
    // Written as a negation so that NaN gives 0 too. Fractions round up, 12.2 to 13, so no dot is
    // cut, and the cap comes before the cast because an int cannot hold every double.
    if (!(v > 0)) return 0;
    return v >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : static_cast<int>(std::ceil(v));
}

}  // namespace

CampoPuntini::CampoPuntini(const CampoPuntiniDati& dati, QWidget* genitore) : QWidget(genitore) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    impostaDati(dati);
}

void CampoPuntini::impostaDati(const CampoPuntiniDati& dati) {
    // Compared before the old data is overwritten, so a change of fill alone repaints without
    // disturbing the layout.
    const bool altraMisura = dati.larghezza() != dati_.larghezza() || dati.altezza() != dati_.altezza();
    dati_ = dati;
    if (altraMisura) {
        setFixedSize(sizeHint());
        updateGeometry();
    }
    update();
}

void CampoPuntini::impostaTempo(double tempo) {
    if (tempo == dati_.tempo) return;
    dati_.tempo = tempo;
    // With no effect the time is stored but changes nothing visible, so the view stays at rest.
    if (dati_.effetto != Effetto::nessuno) update();
}

void CampoPuntini::animaRiempimento(double pieni, double mezzi, int durataMs) {
    if (!animazione_) {
        animazione_ = new QVariantAnimation(this);
        animazione_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            const QPointF x = v.toPointF();
            dati_.pieni = x.x();
            dati_.mezzi = x.y();
            update();
        });
    }
    animazione_->stop();
    // Both amounts travel in one point and so move in step. The start is what shows now: a move
    // from 2 to 6 interrupted at 4 goes on from 4.
    animazione_->setStartValue(QPointF(dati_.pieni, dati_.mezzi));
    animazione_->setEndValue(QPointF(pieni, mezzi));
    animazione_->setDuration(std::max(durataMs, 0));
    animazione_->start();
}

QSize CampoPuntini::sizeHint() const { return {pixelInteri(dati_.larghezza()), pixelInteri(dati_.altezza())}; }

void CampoPuntini::paintEvent(QPaintEvent*) {
    ++dipinture_;
    pianoCampo(dati_, inchiostriDi(this), piano_);
    QPainter p(this);
    const QPointF origine((width() - dati_.larghezza()) / 2, (height() - dati_.altezza()) / 2);
    disegnaPiano(p, piano_, origine);
}

}  // namespace velto
