#pragma once
// Bringing work onto the main thread. The interface is plain C++ so that code
// without Qt can hand closures to it; the Qt implementation queues them on
// the application's event loop.
#include <functional>
#include <memory>

namespace velto {

class EsecutorePrincipale {
public:
    virtual ~EsecutorePrincipale() = default;
    virtual bool sulPrincipale() const = 0;
    // Runs the closure later on the main thread; the caller does not wait.
    virtual void accoda(std::function<void()> lavoro) = 0;
};

// The process-wide executor (the Qt one unless replaced).
EsecutorePrincipale& esecutorePrincipale();
void impostaEsecutorePrincipale(std::shared_ptr<EsecutorePrincipale> nuovo);

// On the main thread the closure runs at once; elsewhere it is queued.
void eseguiSulPrincipale(std::function<void()> lavoro);

}  // namespace velto
