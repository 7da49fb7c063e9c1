/*
 * Implements the app's drawn buttons on a shared base that tracks hover, animates it from 0 to 1
 * and limits presses to the capsule shape. Titles pass through setters that also refresh the
 * accessible name and the confirmation key. When a page is rebuilt, a TastoPunti already there can
 * take over from its new copy: presses go from the kept button to the copy, while title, object,
 * colour, work and enabled changes made on the copy go back through faccia_.
 */
#include "interfaccia/Puntini/Tasti.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto {

namespace {
constexpr int passaggioSopraMs = 180;
constexpr double altezzaTastoGrande = 50, scalaSopraTastoGrande = 1.02, fondoTastoGrandeSpento = 0.35;
constexpr double misuraTitoloGrande = 17, restringimentoMassimo = 0.8;
}  // namespace

void TastoConSopra::impostaSopra(bool sopra, bool animato) {
    if (sopra == sopra_) return;
    sopra_ = sopra;
    // Stopped in both cases: a running animation would otherwise overwrite the value set directly
    // in the branch without animation.
    if (passaggio_) passaggio_->stop();
    if (animato) {
        if (!passaggio_) {
            passaggio_ = new QVariantAnimation(this);
            passaggio_->setDuration(passaggioSopraMs);
            passaggio_->setEasingCurve(QEasingCurve::OutCubic);
            connect(passaggio_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                quantoSopra_ = v.toDouble();
                update();
            });
        }
        // Begins at the present value, so a pointer that leaves halfway fades back from there.
        passaggio_->setStartValue(quantoSopra_);
        passaggio_->setEndValue(sopra ? 1.0 : 0.0);
        passaggio_->start();
    } else {
        quantoSopra_ = sopra ? 1 : 0;
    }
    update();
    // Sent after sopra_ has changed, because TastoAzione picks its title by reading sopra() in
    // response.
    emit sopraCambiato(sopra);
}
void TastoConSopra::enterEvent(QEnterEvent*) { impostaSopra(true, true); }
void TastoConSopra::leaveEvent(QEvent*) { impostaSopra(false, true); }

// Accepts the middle rectangle plus a circle at either end. For 100 by 36 the radius is 18, the
// middle runs from 18 to 82 and the circles sit at (18, 18) and (82, 18). The point (2, 2) is
// about 22.6 from the nearer centre, so the empty corner does not press.
bool TastoConSopra::hitButton(const QPoint& punto) const {
    const QRectF r = rect();
    const double raggio = std::min(r.width(), r.height()) / 2;
    const QRectF dentro = r.adjusted(raggio, 0, -raggio, 0);
    if (dentro.contains(punto)) return true;
    const QPointF sx(r.left() + raggio, r.center().y()), dx(r.right() - raggio, r.center().y());
    auto vicino = [&](QPointF c) { return QLineF(c, punto).length() <= raggio; };
    return vicino(sx) || vicino(dx);
}

TastoPunti::TastoPunti(const QString& titolo, OpzioniTastoPunti opzioni, QWidget* genitore)
    : TastoConSopra(genitore), o_(opzioni) {
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    setSizePolicy(o_.compatto ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    impostaTitolo(titolo);
}

TastoPunti* tastoPuntiLargo(const QString& titolo, bool pieno, int larghezza, QWidget* genitore) {
    auto* t = new TastoPunti(titolo,
                             OpzioniTastoPunti{.pieno = pieno, .colore = {}, .coloreSopra = {}, .tintaSoloSopra = false,
                                               .lavora = false, .compatto = false},
                             genitore);
    t->setFixedWidth(larghezza);
    // The object name is the title given at creation; a later impostaTitolo leaves it as it was.
    t->setObjectName(titolo);
    return t;
}

// Every change of title must come through here rather than through setText alone, or the
// accessible name and the bound key would still belong to the old words. On a copy, the change is
// passed on to the button that stands in for it.
void TastoPunti::impostaTitolo(const QString& titolo) {
    setText(titolo);
    setAccessibleName(nomeDiAzioneSu(titolo, oggetto_));
    TastiConferma::applica(this, titolo);
    updateGeometry();
    update();
    if (faccia_) faccia_->impostaTitolo(titolo);
}

void TastoPunti::impostaOggetto(const QString& cosa) {
    oggetto_ = cosa;
    setAccessibleName(nomeDiAzioneSu(text(), oggetto_));
    if (faccia_) faccia_->impostaOggetto(cosa);
}

void TastoPunti::impostaColore(std::optional<QColor> colore) {
    // Passed on before the equality check, so the visible button gets the colour even when this
    // copy already holds it.
    if (faccia_) faccia_->impostaColore(colore);
    if (colore == o_.colore) return;
    o_.colore = std::move(colore);
    update();
}

void TastoPunti::impostaLavora(bool lavora) {
    o_.lavora = lavora;
    update();
    if (faccia_) faccia_->impostaLavora(lavora);
}

// Succeeds only for the same metaobject, title and object; otherwise it returns false with nothing
// changed, and the caller keeps the new button. On success the copy has to stay alive, since its
// own connections carry the page's action.
bool TastoPunti::prendiDa(QWidget& nuova) {
    auto* copia = qobject_cast<TastoPunti*>(&nuova);
    if (!copia || copia->metaObject() != metaObject() || copia->text() != text() || copia->oggetto_ != oggetto_)
        return false;
    o_ = copia->o_;
    // Its old action was the old page's: a press now does what the page just
    // built it for. A copy of an earlier rebuild has no page left to act for.
    disconnect(this, &QAbstractButton::clicked, nullptr, nullptr);
    // With the copy as context, the connection ends when the copy is destroyed, so the lambda
    // cannot run on a dead pointer. The next connection covers the other direction: the copy goes
    // when this button does.
    connect(this, &QAbstractButton::clicked, copia, [copia] { copia->click(); });
    connect(this, &QObject::destroyed, copia, &QObject::deleteLater);
    if (copia_) copia_->deleteLater();
    copia_ = copia;
    copia->faccia_ = this;
    update();
    return true;
}

void TastoPunti::changeEvent(QEvent* e) {
    // WA_ForceDisabled records an explicit setEnabled(false), whereas isEnabled() is also false
    // when just a parent is disabled.
    TastoConSopra::changeEvent(e);
    // The page turns its copy on and off; out of sight, only its own setting counts.
    if (e->type() == QEvent::EnabledChange && faccia_) faccia_->setEnabled(!testAttribute(Qt::WA_ForceDisabled));
}

QSize TastoPunti::sizeHint() const {
    const QSizeF m = misuraFaccia(text(), o_.compatto);
    return {pixelDaPunti(m.width()), pixelDaPunti(m.height())};
}
// A full-size button may be squeezed to any width, with its title elided; a compact one holds the
// width of its title.
QSize TastoPunti::minimumSizeHint() const { return o_.compatto ? sizeHint() : QSize(0, sizeHint().height()); }

void TastoPunti::paintEvent(QPaintEvent*) {
    const Schema s = schemaDi(this);
    const Inchiostri k = Inchiostri::per(s);
    QPainter p(this);
    FacciaTasto f{text(), o_.pieno, o_.colore.value_or(qColore(k.inchiostro)), sopra(), o_.compatto,
                  o_.coloreSopra, o_.tintaSoloSopra, o_.lavora, false};
    const double h = o_.compatto ? altezzaTastoCompatto : altezzaTasto;
    // The face keeps its fixed height and is centred when the widget is taller: in a height of 44
    // a face of 36 starts at 4.
    const QRectF r(0, (height() - h) / 2, width(), h);
    const double q = quantoSopra();
    if (q <= 0 || q >= 1) {
        disegnaStileTasto(p, r, f, isEnabled(), isDown(), s);
    } else {
        // While the hover look changes, the two faces cross-fade.
        f.sopra = false;
        // At q 0.25 the resting face is drawn at 0.75 and the hover face at 0.25.
        // disegnaStileTasto restores the painter each time, so the second face does not inherit
        // the first one's scale or dimming.
        p.setOpacity(1 - q);
        disegnaStileTasto(p, r, f, isEnabled(), isDown(), s);
        f.sopra = true;
        p.setOpacity(q);
        disegnaStileTasto(p, r, f, isEnabled(), isDown(), s);
    }
    if (hasFocus()) disegnaAnelloFuoco(p, r, h / 2, s);
    // Judged at each paint against the width actually drawn, so a resize or a new title updates
    // the outcome.
    diciInteroSeTagliato(this, titoloTagliato(text(), o_.compatto, r.width()), text());
}

TastoDiscreto::TastoDiscreto(const QString& titolo, QWidget* genitore)
    : TastoPunti(titolo, OpzioniTastoPunti{.pieno = false, .colore = {}, .coloreSopra = {}, .tintaSoloSopra = false, .lavora = false, .compatto = true}, genitore) {}

TastoAzione::TastoAzione(QString titolo, QString lavorando, std::optional<QString> fermati, QColor colore,
                         double larghezza, QWidget* genitore)
    : TastoPunti(titolo, OpzioniTastoPunti{.pieno = false, .colore = colore, .coloreSopra = {}, .tintaSoloSopra = true, .lavora = false, .compatto = false}, genitore),
      titolo_(std::move(titolo)), lavorando_(std::move(lavorando)), fermati_(std::move(fermati)) {
    setFixedWidth(pixelDaPunti(larghezza));
    connect(this, &TastoConSopra::sopraCambiato, this, &TastoAzione::aggiornaTitolo);
}

void TastoAzione::impostaLavoro(bool lavora) {
    // Set before aggiornaTitolo, which reads it through titoloMostrato.
    lavora_ = lavora;
    impostaLavora(lavora);
    aggiornaTitolo();
}

// Idle shows titolo_ whatever the pointer does. At work it shows lavorando_, replaced under the
// pointer by fermati_ if there is one.
QString TastoAzione::titoloMostrato() const {
    if (!lavora_) return titolo_;
    return sopra() && fermati_ ? *fermati_ : lavorando_;
}

void TastoAzione::aggiornaTitolo() {
    // Skipping an equal title avoids deleting and rebuilding the key bindings at each hover
    // change.
    if (text() != titoloMostrato()) impostaTitolo(titoloMostrato());
}

TastoGrande::TastoGrande(const QString& titolo, std::optional<QColor> tinta, double larghezza, QWidget* genitore)
    : TastoConSopra(genitore), tinta_(std::move(tinta)) {
    setText(titolo);
    setAccessibleName(titolo);
    setCursor(Qt::PointingHandCursor);
    prendeFuocoDaTastiera(this);
    setFixedSize(pixelDaPunti(larghezza), pixelDaPunti(altezzaTastoGrande));
    TastiConferma::applica(this, titolo);
}

// The size is fixed at construction, so the current size is also the hint, and a longer title does
// not widen the button.
QSize TastoGrande::sizeHint() const { return size(); }

void TastoGrande::impostaTitolo(const QString& titolo, std::optional<QColor> tinta) {
    if (titolo == text() && tinta == tinta_) return;
    tinta_ = std::move(tinta);
    setText(titolo);
    setAccessibleName(titolo);
    TastiConferma::applica(this, titolo);
    update();
}

void TastoGrande::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const bool attivo = isEnabled();
    if (sopra() && attivo) {
        // Grows about its centre: drawn inside the frame so nothing is cut.
        const QPointF c = r.center();
        p.translate(c);
        p.scale(scalaSopraTastoGrande, scalaSopraTastoGrande);
        p.translate(-c);
    }
    // Combines with the hover scale above, and stays in force for the capsule, the title and the
    // ring's geometry.
    applicaPressione(p, r, isDown());
    QColor fondo = tinta_.value_or(qColore(k.inchiostro));
    fondo.setAlphaF(static_cast<float>(fondo.alphaF() * (attivo ? 1.0 : fondoTastoGrandeSpento)));
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    const QRectF capsula = r.adjusted(1, 1, -1, -1);
    p.drawRoundedRect(capsula, capsula.height() / 2, capsula.height() / 2);
    QFont f = carattere(QStringLiteral("Semi"), misuraTitoloGrande);
    const double larghezzaTesto = r.width() - 24;
    const double naturale = QFontMetricsF(f).horizontalAdvance(text());
    // Shrinks the font just enough, down to 0.8. With 200 available, a title of 240 is scaled by
    // about 0.83 and fits; one of 300 would need 0.67, stops at 0.8 and still measures about 240,
    // which is left to testoCheCi, called with the reduced font's metrics.
    if (naturale > larghezzaTesto && naturale > 0)
        f.setPointSizeF(f.pointSizeF() * std::max(restringimentoMassimo, larghezzaTesto / naturale));
    p.setFont(f);
    p.setPen(qColore(k.fondo));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, testoCheCi(this, text(), QFontMetricsF(f), larghezzaTesto));
    if (hasFocus()) disegnaAnelloFuoco(p, capsula, capsula.height() / 2, schemaDi(this));
}

}  // namespace velto
