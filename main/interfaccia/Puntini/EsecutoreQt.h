#pragma once
// The main thread of the interface is Qt's: closures that engines hand back
// are queued on the application's event loop.
#include <functional>

#include "motore/Sistema/EsecutorePrincipale.h"

class QObject;

namespace velto {

class EsecutoreQt final : public EsecutorePrincipale {
public:
    void esegui(std::function<void()> lavoro) override;
    bool sulPrincipale() const override;
};

// The two hand-offs of an engine state owned by a Qt object: work on a thread
// of its own, and results queued back to the object's thread, dropped when the
// object went in the meantime.
std::function<void(std::function<void()>)> suUnFiloNuovo();
std::function<void(std::function<void()>)> finoAQuandoEsiste(QObject* proprietario);

// Makes the Qt executor the process-wide one; called once the application object exists.
void installaEsecutoreQt();

}  // namespace velto
