/*
 * Hands one rules update at a time to suUnFiloOQui and brings its report lines back through the
 * application's event loop, where the state changes and the signals go out.
 */
#include "interfaccia/ImpostazioniVista/AggiornaRegoleOra.h"
#include "motore/Analisi/Parallelo.h"
#include "interfaccia/Puntini/TestoQt.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <thread>

#include "motore/Antivirus/RegoleAggiornate.h"

namespace velto {

AggiornaRegoleOra& AggiornaRegoleOra::condiviso() {
    static auto* a = new AggiornaRegoleOra;
    return *a;
}

void AggiornaRegoleOra::avvia() {
    // A request made during an update is dropped, not queued.
    if (lavora_) return;
    lavora_ = true;
    emit lavoraCambiato();
    QPointer<AggiornaRegoleOra> io(this);
    suUnFiloOQui([io] {
        QStringList righe;
        for (const std::string& r : RegoleAggiornate::aggiornaTutto()) righe << testoQt(r);
        // Queued, so finito runs after avvia has returned.
        QMetaObject::invokeMethod(qApp, [io, righe] {
            if (io) io->finito(righe);
        }, Qt::QueuedConnection);
    });
}

void AggiornaRegoleOra::finito(const QStringList& righe) {
    if (righe != ultime_) {
        ultime_ = righe;
        emit ultimeCambiate();
    }
    lavora_ = false;
    emit lavoraCambiato();
}

}  // namespace velto
