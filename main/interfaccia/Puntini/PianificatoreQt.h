#pragma once
// The approval flow's pauses on Qt's event loop: a single-shot timer of the
// GUI thread, so a pause never holds a thread and the work runs on the main thread.
#include "motore/AiutanteVelto/Pianificatore.h"

namespace velto {

class PianificatoreQt final : public Pianificatore {
public:
    void dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) override;
};

// Makes the Qt scheduler the process-wide one; called once the application object exists.
void installaPianificatoreQt();

}  // namespace velto
