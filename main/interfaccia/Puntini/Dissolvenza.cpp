/*
 * Covers each visible, non-minimised top-level window with a child widget that paints a snapshot
 * of it and fades from opaque to nothing. avviaDissolvenza takes the snapshots, so it has to run
 * before the appearance changes, as cambiaAspettoConDissolvenza does. An animation then lowers the
 * opacity and closes the cover, and closing deletes it.
 */
#include "interfaccia/Puntini/Dissolvenza.h"

#include <QApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace velto {

namespace {

QEasingCurve curvaDissolvenza() {
    QEasingCurve c(QEasingCurve::BezierSpline);
    // The segment starts implicitly at (0, 0) and has to end at (1, 1), so that full progress
    // gives the end value.
    c.addCubicBezierSegment(QPointF(0.45, 0), QPointF(0.25, 1), QPointF(1, 1));
    return c;
}

// The old picture of a window, over its contents, fading to nothing.
class VeloDissolvenza final : public QWidget {
public:
    VeloDissolvenza(QWidget* finestra, QPixmap foto) : QWidget(finestra), foto_(std::move(foto)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_DeleteOnClose);
        setGeometry(finestra->rect());
        auto* a = new QVariantAnimation(this);
        a->setStartValue(1.0);
        a->setEndValue(0.0);
        a->setDuration(durataDissolvenzaMs);
        a->setEasingCurve(curvaDissolvenza());
        connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            opacita_ = v.toDouble();
            update();
        });
        connect(a, &QVariantAnimation::finished, this, &QWidget::close);
        raise();
        // Once its window is shown, a new child stays hidden until it is shown explicitly.
        show();
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(opacita_);
        p.drawPixmap(0, 0, foto_);
    }

private:
    QPixmap foto_;
    double opacita_ = 1;
};

}  // namespace

int avviaDissolvenza() {
    int quante = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized()) continue;
        // grab() runs before the constructor, so the picture cannot contain its own cover. The
        // window, as parent, owns the cover if it goes before the fade ends.
        new VeloDissolvenza(w, w->grab());
        ++quante;
    }
    return quante;
}

bool dissolvenzaSu(const QWidget* finestra) {
    // A finished picture closes (hides) before it is deleted.
    for (const QWidget* c : finestra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (dynamic_cast<const VeloDissolvenza*>(c) && c->isVisible()) return true;
    return false;
}


}  // namespace velto
