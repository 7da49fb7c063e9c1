#include "Prove/GiraFinche.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace velto::Prove {

bool giraFinche(const std::function<bool()>& fatto, int massimoMs) {
    QElapsedTimer orologio;
    orologio.start();
    while (!fatto()) {
        if (orologio.elapsed() >= massimoMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(5);   // the jobs run on threads of their own: leave them the processor
    }
    return true;
}

}  // namespace velto::Prove
