#pragma once
// The hand-over of a quiet relaunch: the new copy waits, without blocking the
// event loop, for the old copy to exit before it goes on with its launch.
#include <QObject>
#include <QPointer>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace velto {

class GuardiaProcesso;
struct Consegna;

class AttesaVecchia : public QObject {
    Q_OBJECT
public:
    explicit AttesaVecchia(QObject* genitore = nullptr);
    ~AttesaVecchia() override;

    // Starts waiting for the old copy of `consegna`; false when it is already
    // gone (nothing to wait for). When it does not exit within the limit this
    // copy leaves without showing anything.
    bool inizia(const Consegna& consegna);

signals:
    // The old copy exited: the launch goes on.
    void uscita();

private:
    void quandoEsce();

    std::unique_ptr<GuardiaProcesso> guardia_;
    QPointer<QSocketNotifier> notifica_;
    QPointer<QTimer> scadenza_;
};

}  // namespace velto
