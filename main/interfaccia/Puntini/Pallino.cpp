/*
 * Paints one round dot whose colour stands for one of three states, and keeps the picture, the
 * accessible check state and the keyboard press in step. impostaStato remembers the state being
 * left and restarts a progress from 0 to 1; paintEvent then asks coloreAttuale for the blend of
 * the two state colours. sceglie gives the dot an action and the name of its row, and premiCasella
 * runs that action without touching the state, which changes through impostaStato.
 */
#include "interfaccia/Puntini/Pallino.h"

#include <QAccessible>
#include <algorithm>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/StileTasto.h"

namespace velto {

// Both states start equal and avanzamento_ starts at 1, so the first paint shows the plain colour
// with no fade.
Pallino::Pallino(Stato stato, QWidget* genitore)
    : QWidget(genitore), stato_(stato), precedente_(stato), animazione_(new QVariantAnimation(this)) {
    setFixedSize(int(latoAreaPallino), int(latoAreaPallino));
    animazione_->setStartValue(0.0);
    animazione_->setEndValue(1.0);
    animazione_->setDuration(durataPallinoMs);
    animazione_->setEasingCurve(QEasingCurve::OutQuad);
    connect(animazione_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        avanzamento_ = v.toDouble();
        update();
    });
    // Marked before any name is set: a name change may build the accessible interface at once.
    segnaCasella(this, [this] { return statoCasella(); }, {});
    aggiornaNome();
}

void Pallino::sceglie(const QString& cosa, std::function<void()> inverti) {
    inverti_ = inverti;
    // inverti_ already holds its own copy, so the parameter can be moved away here; premiCasella
    // and premibile read the member.
    segnaCasella(this, [this] { return statoCasella(); }, std::move(inverti));
    // A dot that chooses takes the keyboard; a click on its row leaves no ring behind.
    if (inverti_) prendeFuocoDaTastiera(this);
    // From here on aggiornaNome returns early, so a later change of state cannot overwrite the
    // row's name.
    nominato_ = true;
    if (accessibleName() != cosa) setAccessibleName(cosa);
}

void Pallino::premiCasella() {
    if (!inverti_ || !isEnabled()) return;
    const std::function<void()> inverti = inverti_;   // a press may rebuild the list around this dot
    inverti();
}

bool Pallino::prendiDa(QWidget& nuova) {
    auto* altro = qobject_cast<Pallino*>(&nuova);
    if (!altro) return false;
    // The state goes last and through impostaStato, so a difference from the new dot fades and is
    // announced like a direct change.
    sceglie(altro->accessibleName(), altro->inverti_);
    impostaStato(altro->stato_);
    return true;
}

void Pallino::keyPressEvent(QKeyEvent* e) {
    if (!tastoCasella(e)) QWidget::keyPressEvent(e);
}

void Pallino::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    fuocoEntrato(e);
    update();
}

void Pallino::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

bool Pallino::focusNextPrevChild(bool avanti) {
    return esceDallElenco(avanti) || QWidget::focusNextPrevChild(avanti);
}

Qt::CheckState Pallino::statoCasella() const {
    return stato_ == Stato::pieno ? Qt::Checked : stato_ == Stato::mezzo ? Qt::PartiallyChecked : Qt::Unchecked;
}

QSize Pallino::sizeHint() const { return {int(latoAreaPallino), int(latoAreaPallino)}; }

Colore Pallino::coloreDi(Stato stato, const Inchiostri& k) {
    switch (stato) {
        case Stato::vuoto: return k.vuoto;
        case Stato::pieno: return k.inchiostro;
        case Stato::mezzo: return mescolaColori(k.inchiostro, k.vuoto, frazioneMezzoPallino);
    }
    // The three states return inside the switch; this serves a value outside the enumeration.
    return k.vuoto;
}

void Pallino::impostaStato(Stato stato) {
    if (stato == stato_) return;
    // a change during a fade starts from the colour shown now
    precedente_ = avanzamento_ < 0.5 ? precedente_ : stato_;
    stato_ = stato;
    avanzamento_ = 0;
    animazione_->stop();
    animazione_->start();
    aggiornaNome();
    QAccessible::State cambiato;
    // In this event the flags tell which parts of the state changed, not their new values, so both
    // are set whatever the new state is.
    cambiato.checked = true;
    cambiato.checkStateMixed = true;
    QAccessibleStateChangeEvent evento(this, cambiato);
    QAccessible::updateAccessibility(&evento);
    update();
}

Colore Pallino::coloreAttuale() const {
    const Inchiostri k = inchiostriDi(this);
    const Colore ora = coloreDi(stato_, k);
    if (avanzamento_ >= 1) return ora;
    return mescolaPerAspetto(coloreDi(precedente_, k), ora, false, avanzamento_);
}

void Pallino::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setOpacity(isEnabled() ? 1.0 : opacitaPallinoSpento);
    p.setBrush(qColore(coloreAttuale()));
    // Centred in the hit area: (30 - 15) / 2 leaves 7.5 points on each side.
    p.drawEllipse(QRectF((width() - latoPallino) / 2, (height() - latoPallino) / 2, latoPallino, latoPallino));
    disegnaFuocoSeCe(p, this, std::min(width(), height()) / 2.0);
}

void Pallino::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) update();
}

void Pallino::aggiornaNome() {
    if (nominato_) return;
    setAccessibleName(stato_ == Stato::pieno   ? QStringLiteral("scelto")
                      : stato_ == Stato::mezzo ? QStringLiteral("scelto in parte")
                                               : QStringLiteral("non scelto"));
}

}  // namespace velto
