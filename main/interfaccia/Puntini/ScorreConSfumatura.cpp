/*
 * Wraps a content widget in a scroll area with hidden bars and fades its lower edge while more
 * content lies below. The hidden vertical bar still holds offset and range, and its signals lead
 * to misuraAltroSotto. When the answer there flips, an animation moves sfumatura_ towards 1 or 0,
 * and each of its steps has applicaMaschera reshape the opacity mask on the viewport.
 */
#include "interfaccia/Puntini/ScorreConSfumatura.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velto {

ScorreConSfumatura::ScorreConSfumatura(QWidget* contenuto, QWidget* genitore)
    : QWidget(genitore), contenuto_(contenuto) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    // The controls it holds take the keyboard and scroll into view; the view itself shows no mark of it.
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setWidgetResizable(true);
    // The area takes ownership of the content here; contenuto_ stays a plain pointer, used for the
    // size hint.
    area_->setWidget(contenuto);
    area_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    l->addWidget(area_);

    animazione_ = new QVariantAnimation(this);
    animazione_->setDuration(durataSfumaturaMs);
    animazione_->setEasingCurve(QEasingCurve::OutQuad);
    connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        sfumatura_ = v.toDouble();
        applicaMaschera();
    });
    QScrollBar* barra = area_->verticalScrollBar();
    // Both signals are needed: scrolling changes the value, while content that grows or a window
    // that shrinks can change the range with the value still at 0.
    connect(barra, &QScrollBar::valueChanged, this, &ScorreConSfumatura::misuraAltroSotto);
    connect(barra, &QScrollBar::rangeChanged, this, &ScorreConSfumatura::misuraAltroSotto);
}

QSize ScorreConSfumatura::sizeHint() const { return contenuto_->sizeHint(); }

void ScorreConSfumatura::misuraAltroSotto() {
    const QScrollBar* b = area_->verticalScrollBar();
    // content height − offset − container height, which the bar's range already is
    const bool ora = b->maximum() - b->value() > sogliaAltroSottoPunti;
    // An unchanged answer leaves a running fade alone; without this each scroll step would restart
    // it.
    if (ora == altroSotto_) return;
    altroSotto_ = ora;
    animazione_->stop();
    // Starting from the value shown now keeps a fade reversed halfway from jumping.
    animazione_->setStartValue(sfumatura_);
    animazione_->setEndValue(ora ? 1.0 : 0.0);
    animazione_->start();
}

void ScorreConSfumatura::applicaMaschera() {
    QWidget* vista = area_->viewport();
    if (sfumatura_ <= 0) {
        // Setting null also deletes the old effect, so the next fade builds a new one below.
        vista->setGraphicsEffect(nullptr);  // no fade: no off-screen pass either
        return;
    }
    auto* effetto = qobject_cast<QGraphicsOpacityEffect*>(vista->graphicsEffect());
    if (!effetto) {
        effetto = new QGraphicsOpacityEffect(vista);
        effetto->setOpacity(1.0);  // the mask alone decides; the default would dim everything
        vista->setGraphicsEffect(effetto);
    }
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, Qt::black);
    // At sfumatura_ 0.5 the fade starts at 1 - 0.15 * 0.5 = 0.925 of the height and ends at alpha
    // 127; at 1 it runs from 0.85 down to alpha 0.
    g.setColorAt(1 - (1 - inizioSfumatura) * sfumatura_, Qt::black);
    g.setColorAt(1, QColor(0, 0, 0, int(255 * (1 - sfumatura_))));
    effetto->setOpacityMask(QBrush(g));
}

}  // namespace velto
