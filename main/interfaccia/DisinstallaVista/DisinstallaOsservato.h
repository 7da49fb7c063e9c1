#pragma once
// The uninstaller's panel as the interface sees it: the one engine panel of
// the process, driven on the interface thread, its changes told through a Qt
// signal. Slow work runs on threads of its own and comes back through this
// object's event queue.
#include <QObject>

#include <memory>

#include "motore/Disinstalla/PannelloDisinstalla.h"

namespace velto {

class DisinstallaOsservato final : public QObject {
    Q_OBJECT
public:
    // The app's one instance, with the product's services: the page router,
    // the watchdog, the general check and the window all reach this one.
    static DisinstallaOsservato& condiviso();
    // An instance over the given services (tests, stills); the thread
    // hand-offs and the timer are filled in when empty.
    explicit DisinstallaOsservato(ServiziPannelloDisinstalla servizi, QObject* genitore = nullptr);
    ~DisinstallaOsservato() override;

    PannelloDisinstalla& motore() { return *motore_; }
    const PannelloDisinstalla& motore() const { return *motore_; }

signals:
    void cambiato();

private:
    std::unique_ptr<PannelloDisinstalla> motore_;
};

}  // namespace velto
