#pragma once
// What an idle view costs: every timer event and paint in the process, over
// a stretch of event loop.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace velto::banco {

class Contatore final : public QObject {
public:
    Contatore() { QCoreApplication::instance()->installEventFilter(this); }
    ~Contatore() override { QCoreApplication::instance()->removeEventFilter(this); }
    long timer = 0, dipinture = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) ++timer;
        if (e->type() == QEvent::Paint) ++dipinture;
        return false;
    }
};

inline void gira(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace velto::banco
