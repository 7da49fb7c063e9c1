/*
 * Runs the update check away from the interface thread and publishes its result in one go.
 * controlla raises the flag, runs a copy of the check function and queues the outcome back to the
 * panel's own thread, where finisci stores it once the minimum time has passed. Views listen to
 * cambiato and read the members again.
 */
#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "motore/Analisi/Parallelo.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <thread>

#include "motore/Aggiornamenti/ControlloAggiornamenti.h"
#include "motore/Suoni/LettoreSuoni.h"

namespace velto {

PannelloAggiornamenti& PannelloAggiornamenti::condiviso() {
    // Kept for the life of the process: a check's thread may still report to it at exit.
    static auto* p = new PannelloAggiornamenti;
    return *p;
}

PannelloAggiornamenti::PannelloAggiornamenti(Controllo controllo, QObject* genitore)
    : QObject(genitore), controllo_(std::move(controllo)) {
    // An empty function means the real check; a caller can pass its own instead.
    if (!controllo_) controllo_ = [] { return Aggiornamenti::controllaAggiornamenti(); };
}

std::vector<PannelloAggiornamenti::Aggiornamento> PannelloAggiornamenti::nuove() const {
    std::vector<Aggiornamento> r;
    for (const auto& a : elenco_)
        if (a.daAggiornare()) r.push_back(a);
    return r;
}

std::vector<PannelloAggiornamenti::Aggiornamento> PannelloAggiornamenti::aggiornate() const {
    std::vector<Aggiornamento> r;
    // Apps with their own source are left out here because proprie lists them.
    for (const auto& a : elenco_)
        if (!a.daAggiornare() && a.fonte != Aggiornamento::Fonte::propria) r.push_back(a);
    return r;
}

std::vector<PannelloAggiornamenti::Aggiornamento> PannelloAggiornamenti::proprie() const {
    std::vector<Aggiornamento> r;
    for (const auto& a : elenco_)
        if (a.fonte == Aggiornamento::Fonte::propria) r.push_back(a);
    return r;
}

void PannelloAggiornamenti::controlla() {
    // The flag is read and written on the panel's thread alone, so it needs no lock.
    if (controllando_) return;
    controllando_ = true;
    emit cambiato();
    suona(Suono::strumentoLavora(Strumento::disinstalla));
    auto orologio = std::make_shared<QElapsedTimer>();
    orologio->start();
    QPointer<PannelloAggiornamenti> io(this);
    // The check function is copied, so the worker does not read the panel's members while it runs.
    suUnFiloOQui([io, orologio, controllo = controllo_] {
        auto esito = controllo();
        QMetaObject::invokeMethod(
            io.data(),
            [io, orologio, esito = std::move(esito)]() mutable {
                if (!io) return;
                // A check of 400 ms leaves 1500 - 400 = 1100 ms to wait; one of 2000 ms gives -500
                // and finishes at once.
                const qint64 resto = durataMinimaMs - orologio->elapsed();
                if (resto <= 0) return io->finisci(std::move(esito));
                QTimer::singleShot(static_cast<int>(resto), io.data(),
                                   [io, esito = std::move(esito)]() mutable { io->finisci(std::move(esito)); });
            },
            Qt::QueuedConnection);
    });
}

void PannelloAggiornamenti::finisci(Aggiornamenti::EsitoAggiornamenti esito) {
    elenco_ = std::move(esito.elenco);
    fonti_ = esito.fonti;
    quando_ = QDateTime::currentDateTime();
    // Lowered before the signal, because listeners rebuild from these members while it is being
    // emitted.
    controllando_ = false;
    emit cambiato();
    suona(Suono::di(Suono::Tipo::strumentoFatto));
}

void PannelloAggiornamenti::impostaRisultato(std::vector<Aggiornamento> elenco, std::optional<QDateTime> quando,
                                             bool controllando, std::optional<FontiLette> fonti) {
    // An identical result emits nothing and spares the views a rebuild.
    if (elenco == elenco_ && quando == quando_ && controllando == controllando_ && fonti == fonti_) return;
    elenco_ = std::move(elenco);
    fonti_ = std::move(fonti);
    quando_ = std::move(quando);
    controllando_ = controllando;
    emit cambiato();
}

}  // namespace velto
