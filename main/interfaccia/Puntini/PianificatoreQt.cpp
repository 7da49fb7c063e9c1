#include "interfaccia/Puntini/PianificatoreQt.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace velto {

void PianificatoreQt::dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) {
    if (!lavoro) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;   // no loop left to run it: the application is going away
    // A timer belongs to the thread that starts it: it is always started on the GUI thread.
    auto avvia = [app, pausa, lavoro = std::move(lavoro)]() mutable {
        QTimer::singleShot(pausa, app, std::move(lavoro));
    };
    if (QThread::currentThread() == app->thread()) {
        avvia();
    } else {
        QMetaObject::invokeMethod(app, std::move(avvia), Qt::QueuedConnection);
    }
}

void installaPianificatoreQt() { impostaPianificatore(std::make_shared<PianificatoreQt>()); }

}  // namespace velto
