#pragma once
// The main thread of the interface is Qt's: closures that engines hand back
// are queued on the application's event loop.
#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {

class EsecutoreQt final : public EsecutorePrincipale {
public:
    void esegui(std::function<void()> lavoro) override;
    bool sulPrincipale() const override;
};

// Makes the Qt executor the process-wide one; called once the application object exists.
void installaEsecutoreQt();

}  // namespace velto
