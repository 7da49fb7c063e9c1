/*
 * Watches another process through its guard's descriptor, with a single-shot timer as the limit.
 * inizia sets up both, and whichever fires first decides: quandoEsce emits uscita, the timeout
 * quits the application.
 */
#include "app/AttesaVecchia.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "motore/Avvio/Consegna.h"
#include "motore/Finestra/Misure.h"
#include "piattaforma/Istanze.h"

namespace velto {

AttesaVecchia::AttesaVecchia(QObject* genitore) : QObject(genitore) {}

AttesaVecchia::~AttesaVecchia() = default;

bool AttesaVecchia::inizia(const Consegna& consegna) {
    if (!processoEsiste(consegna.vecchia)) return false;
    auto guardia = std::make_unique<GuardiaProcesso>(consegna.vecchia);
    // The process can end between the check above and the creation of the guard, so the guard is
    // asked again.
    if (!guardia->valida() || guardia->finito()) return false;
    notifica_ = new QSocketNotifier(guardia->descrittore(), QSocketNotifier::Read, this);
    // The notifier does not own the descriptor, so the guard has to live as long as the notifier
    // is enabled.
    guardia_ = std::move(guardia);
    connect(notifica_, &QSocketNotifier::activated, this, &AttesaVecchia::quandoEsce);
    scadenza_ = new QTimer(this);
    scadenza_->setSingleShot(true);
    connect(scadenza_, &QTimer::timeout, this, [this] {
        // The old copy is still there: it stays, this one leaves without showing anything.
        if (guardia_) QCoreApplication::exit(0);
    });
    scadenza_->start(misure::attesaVecchiaMassimaMs);
    return true;
}

void AttesaVecchia::quandoEsce() {
    if (notifica_) {
        // Disabled before the guard goes, and deleted later because this slot runs from the
        // notifier's own signal.
        notifica_->setEnabled(false);
        notifica_->deleteLater();
    }
    guardia_.reset();
    if (scadenza_) scadenza_->stop();
    emit uscita();
}

}  // namespace velto
