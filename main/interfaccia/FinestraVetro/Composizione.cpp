/*
 * Keeps one shared answer about composition and passes its changes on to the windows. The
 * watcher's news is queued to the application's thread, where imposta stores it and signals; each
 * SagomaVetro then sets or drops its mask and repaints its window.
 */
#include "interfaccia/FinestraVetro/Composizione.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPolygonF>
#include <QRegion>

#include "piattaforma/Compositore.h"

namespace velto {

Composizione& Composizione::condivisa() {
    // Never deleted, so it is still there for windows destroyed late in the shutdown.
    static auto* c = new Composizione;
    return *c;
}

Composizione::Composizione() {
    // Off X11 no watcher starts and the answer stays true unless imposta changes it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const auto ora = compositoreAttivoX();
    // A display that gives no answer counts as composed.
    attiva_ = ora.value_or(true);
    QPointer<Composizione> io(this);
    osserva_ = std::make_unique<OsservaCompositore>([io](bool attivo) {
        // Told from the watcher's thread: the answer is applied on ours.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [io, attivo] {
            if (io) io->imposta(attivo);
        }, Qt::QueuedConnection);
    });
}

Composizione::~Composizione() = default;

void Composizione::imposta(bool attiva) {
    // Repeated news of the same state signals nothing.
    if (attiva == attiva_) return;
    attiva_ = attiva;
    emit cambiata(attiva);
}

SagomaVetro::SagomaVetro(QWidget* finestra, std::function<QPainterPath()> forma)
    : QObject(finestra), finestra_(finestra), forma_(std::move(forma)) {
    finestra->installEventFilter(this);
    connect(&Composizione::condivisa(), &Composizione::cambiata, this, [this] {
        aggiorna();
        if (finestra_) finestra_->update();
    });
    aggiorna();
}

void SagomaVetro::aggiorna() {
    if (!finestra_) return;
    if (Composizione::condivisa().attiva()) {
        if (!finestra_->mask().isEmpty()) finestra_->clearMask();
        return;
    }
    const QPainterPath forma = forma_ ? forma_() : QPainterPath();
    QRegion regione(forma.toFillPolygon().toPolygon());
    // An empty mask would show the whole window: a card not yet in view keeps one pixel.
    if (regione.isEmpty()) regione = QRegion(0, 0, 1, 1);
    // The mask is set only when it differs, so repeated calls for an unmoved card cost no window
    // change.
    if (finestra_->mask() != regione) finestra_->setMask(regione);
}

bool SagomaVetro::eventFilter(QObject* oggetto, QEvent* e) {
    if (oggetto == finestra_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) aggiorna();
    return QObject::eventFilter(oggetto, e);
}

QColor vetroPieno(QColor vetro) {
    if (!Composizione::condivisa().attiva()) vetro.setAlpha(255);
    return vetro;
}

}  // namespace velto
