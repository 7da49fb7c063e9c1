#include "interfaccia/Puntini/EsecutoreQt.h"
#include "motore/Analisi/Parallelo.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <thread>
#include <QThread>

namespace velto {

bool EsecutoreQt::sulPrincipale() const {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void EsecutoreQt::esegui(std::function<void()> lavoro) {
    if (!lavoro) return;
    // Once the application is going, the views and models the work would
    // touch go with it: the work is dropped, never run on the calling thread.
    if (QCoreApplication::closingDown()) return;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no loop to wait for: nothing else could run it.
    if (!app) return lavoro();
    QMetaObject::invokeMethod(app, std::move(lavoro), Qt::QueuedConnection);
}

std::function<void(std::function<void()>)> suUnFiloNuovo() {
    return [](std::function<void()> lavoro) { suUnFiloOQui(std::move(lavoro)); };
}

std::function<void(std::function<void()>)> finoAQuandoEsiste(QObject* proprietario) {
    return [guardia = QPointer<QObject>(proprietario)](std::function<void()> poi) {
        QMetaObject::invokeMethod(
            guardia.data(), [guardia, poi = std::move(poi)] {
                if (guardia) poi();
            },
            Qt::QueuedConnection);
    };
}

void installaEsecutoreQt() { impostaEsecutorePrincipale(std::make_shared<EsecutoreQt>()); }

}  // namespace velto
