#include "interfaccia/Puntini/EsecutoreQt.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace velto {

bool EsecutoreQt::sulPrincipale() const {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void EsecutoreQt::esegui(std::function<void()> lavoro) {
    if (!lavoro) return;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no loop to wait for: nothing else could run it.
    if (!app) return lavoro();
    QMetaObject::invokeMethod(app, std::move(lavoro), Qt::QueuedConnection);
}

void installaEsecutoreQt() { impostaEsecutorePrincipale(std::make_shared<EsecutoreQt>()); }

}  // namespace velto
