/*
 * Draws the row of options and turns a click, a key or an accessible action into a write of the
 * "aspetto" setting. These inputs meet in scegli, which stores the value; the store's observer
 * then queues seguiScelta on the main thread, and that slides the capsule. The chosen option is
 * read back from the store when needed, so posizione_ says only where the capsule is drawn and may
 * lag behind the choice during a slide.
 */
#include "interfaccia/ImpostazioniVista/SceltaAspetto.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Dissolvenza.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "motore/Impostazioni/TestiImpostazioni.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"

namespace velto {

namespace {
constexpr double margine = 3;
constexpr double altezzaOpzione = 34;
constexpr int durataScivolataMs = 380;
// Taken from the table, so cell widths, key range and accessible elements follow when an option is
// added there.
constexpr int numeroOpzioni = static_cast<int>(std::size(opzioniAspetto));
}  // namespace

SceltaAspetto::SceltaAspetto(QWidget* genitore) : QWidget(genitore), scivola_(new QVariantAnimation(this)) {
    setObjectName("SceltaAspetto");
    prendeFuocoDaTastiera(this);
    // Marked before it is named: naming it may already build its accessible element.
    std::vector<ElementoDisegnato> opzioni;
    for (int i = 0; i < numeroOpzioni; ++i) {
        ElementoDisegnato e;
        // The length is passed along with the data, so the title needs no terminating zero.
        e.nome = [i] { return QString::fromUtf8(opzioniAspetto[i].titolo.data(), opzioniAspetto[i].titolo.size()); };
        e.ruolo = QAccessible::RadioButton;
        e.rettangolo = [this, i] { return rettangoloOpzione(i).toAlignedRect(); };
        e.scelto = [this, i] { return scelta() == i; };
        e.premi = [this, i] { scegli(i); };
        // With an unknown stored text no option is chosen, yet one must hold the focus: option 0,
        // as in the focus ring and the key handling.
        e.aFuoco = [this, i] { return scelta().value_or(0) == i; };
        opzioni.push_back(std::move(e));
    }
    mostraElementiDisegnati(this, std::move(opzioni));
    setAccessibleName("Aspetto di Velto");
    setFixedHeight(static_cast<int>(altezzaOpzione + 2 * margine));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scivola_->setDuration(durataScivolataMs);
    QEasingCurve molla(QEasingCurve::OutBack);   // a light spring: a small overshoot, then rest
    // With 0.6 the curve peaks at about 1.0125 three quarters of the way through: a slide from
    // option 0 to 2 reaches about 2.025, then settles on 2.
    molla.setOvershoot(0.6);
    scivola_->setEasingCurve(molla);
    connect(scivola_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        posizione_ = v.toDouble();
        update();
    });
    QPointer<SceltaAspetto> io(this);
    // The store may tell from another thread; whoever changed the key, the capsule follows.
    osservatore_ = Impostazioni::condivise().osserva([io](const std::string& chiave) {
        if (chiave != "aspetto") return;
        // Queued on qApp, not on the widget, because the widget may be destroyed before the call
        // runs; the pointer is tested only there, on the main thread.
        QMetaObject::invokeMethod(qApp, [io] {
            if (io) io->seguiScelta(true);
        }, Qt::QueuedConnection);
    });
    seguiScelta(false);
}

SceltaAspetto::~SceltaAspetto() { Impostazioni::condivise().smettiDiOsservare(osservatore_); }

// Looked up anew at each call, so painting, keys and accessibility agree with the store even
// before the queued notice arrives.
std::optional<int> SceltaAspetto::scelta() const {
    const std::string salvato = Impostazioni::condivise().testo("aspetto").value_or("chiaro");
    for (int i = 0; i < numeroOpzioni; ++i)
        if (opzioniAspetto[i].valore == salvato) return i;
    return std::nullopt;
}

void SceltaAspetto::scegli(int i) {
    // An empty choice equals no index, so with an unknown stored text even option 0 can be picked.
    if (i < 0 || i >= numeroOpzioni || scelta() == i) return;
    eseguiSulPrincipale([] { suona(Suono::di(Suono::Tipo::clic)); });
    // The closure holds only the index, so the write doesn't depend on this widget.
    cambiaAspettoConDissolvenza([i] {
        Impostazioni::condivise().scrivi("aspetto", ValoreImpostazione{std::string(opzioniAspetto[i].valore)});
    });
    seguiScelta(true);
}

void SceltaAspetto::seguiScelta(bool animata) {
    const auto s = scelta();
    // Nothing to slide to: the repaint leaves the capsule out and posizione_ keeps its last value.
    if (!s) return update();
    // The choice is told once the app has taken it: a scheme that changes
    // builds the settings anew, and the choice that stands then says its own
    // word as it gets the keyboard; this one, gone by then, says none.
    if (hasFocus())
        QMetaObject::invokeMethod(this, [this] {
            // Asked again because the focus may have moved while the call was waiting in the
            // queue.
            if (hasFocus()) annunciaFuocoElemento(this, scelta().value_or(0));
        }, Qt::QueuedConnection);
    scivola_->stop();
    // A hidden page gets the capsule straight in place, so it doesn't open in the middle of a
    // slide.
    if (!animata || !isVisible()) {
        posizione_ = *s;
        return update();
    }
    // Starts from where the capsule is now, not from the previous option, so a second call during
    // a slide carries on without a jump.
    scivola_->setStartValue(posizione_);
    scivola_->setEndValue(double(*s));
    scivola_->start();
}

QRectF SceltaAspetto::rettangoloOpzione(double posizione) const {
    const double larga = (width() - 2 * margine) / numeroOpzioni;
    return {margine + posizione * larga, margine, larga, altezzaOpzione};
}

QSize SceltaAspetto::sizeHint() const { return {360, static_cast<int>(altezzaOpzione + 2 * margine)}; }

void SceltaAspetto::paintEvent(QPaintEvent*) {
    const Inchiostri k = inchiostriDi(this);
    const bool scuro = schemaDi(this) == Schema::scuro;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fondo = qColore(k.inchiostro);
    fondo.setAlphaF(scuro ? 0.07 : 0.06);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const auto s = scelta();
    // Painted before the labels, which would otherwise be covered by the capsule.
    if (s) {
        const QRectF r = rettangoloOpzione(posizione_);
        if (!scuro) {
            p.setBrush(QColor(0, 0, 0, 26));
            p.drawRoundedRect(r.translated(0, 1), r.height() / 2, r.height() / 2);
        }
        QColor capsula = scuro ? qColore(k.inchiostro) : qColore(k.fondo);
        if (scuro) capsula.setAlphaF(0.16);
        p.setBrush(capsula);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    p.setFont(carattereDiSistema(13.5, QFont::DemiBold));
    for (int i = 0; i < numeroOpzioni; ++i) {
        QColor c = qColore(k.inchiostro);
        // The label follows the stored choice at once, while the capsule may still be on its way.
        c.setAlphaF(s == i ? 1.0 : 0.6);
        p.setPen(c);
        p.drawText(rettangoloOpzione(i), Qt::AlignCenter, QString::fromUtf8(opzioniAspetto[i].titolo.data(),
                                                                            opzioniAspetto[i].titolo.size()));
    }
    if (hasFocus()) {
        // The ring travels with the capsule.
        const QRectF r = rettangoloOpzione(s ? posizione_ : 0);
        disegnaAnelloFuoco(p, r, r.height() / 2, schemaDi(this));
    }
}

void SceltaAspetto::keyPressEvent(QKeyEvent* e) {
    const int qui = scelta().value_or(0), ultima = numeroOpzioni - 1;
    const std::optional<int> dove = sceltaDaTasto(e->key(), qui, ultima);
    // Keys that choose nothing go to the base class, which leaves them for the parent widget.
    if (!dove) return QWidget::keyPressEvent(e);
    scegli(*dove);
}

void SceltaAspetto::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    annunciaFuocoElemento(this, scelta().value_or(0));
    update();
}

void SceltaAspetto::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void SceltaAspetto::mouseReleaseEvent(QMouseEvent* e) {
    // Letting go outside the widget cancels the click.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    const double larga = (width() - 2 * margine) / numeroOpzioni;
    // The margins belong to the nearest option: at width 360 with three options, x = 359 gives 356
    // / 118, truncated to 3, and the clamp brings it back to 2.
    scegli(std::clamp(static_cast<int>((e->position().x() - margine) / larga), 0, numeroOpzioni - 1));
}

}  // namespace velto
