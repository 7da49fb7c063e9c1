/*
 * Animates a surface's share of the way in and announces each step, so that whoever draws it can
 * follow. A new move replaces the running one and starts from wherever the surface is.
 */
#include "interfaccia/App/Comparsa.h"

#include <QEasingCurve>
#include <QPointF>
#include <QVariantAnimation>

namespace velto {

QEasingCurve curvaQt(const CurvaTempo& c) {
    QEasingCurve e(QEasingCurve::BezierSpline);
    e.addCubicBezierSegment(QPointF(c.c0x, c.c0y), QPointF(c.c1x, c.c1y), QPointF(1, 1));
    return e;
}

Comparsa::Comparsa(QObject* genitore) : QObject(genitore) {}

void Comparsa::muovi(bool dentro, const CurvaTempo& curva, std::function<void()> fatto) {
    dentro_ = dentro;
    // Stopping early does not emit `finished`, so the replaced move's `fatto` never runs; the
    // animation deletes itself.
    if (animazione_) animazione_->stop();
    const double meta = dentro ? 1.0 : 0.0;
    auto* a = new QVariantAnimation(this);
    // Turning back at 0.4 goes from 0.4 to 0 without a jump, over the curve's full duration.
    a->setStartValue(quota_);
    a->setEndValue(meta);
    a->setDuration(static_cast<int>(curva.durata.count()));
    a->setEasingCurve(curvaQt(curva));
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        quota_ = v.toDouble();
        emit mossa();
    });
    connect(a, &QVariantAnimation::finished, this, [this, meta, fatto = std::move(fatto)] {
        quota_ = meta;
        emit mossa();
        if (fatto) fatto();
    });
    animazione_ = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace velto
