#pragma once
// Running work on the main thread after a pause, without blocking
// anyone meanwhile: the approval flow polls this way. The interface layer may
// install one driven by its event loop; tests install one they advance by hand.
#include <chrono>
#include <functional>
#include <memory>

namespace velto {

class Pianificatore {
public:
    virtual ~Pianificatore() = default;
    // Runs `lavoro` on the main thread once `pausa` has passed.
    virtual void dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) = 0;
};

// Sleeps on a thread of its own, then hands the work to the main-thread executor.
class PianificatoreConFilo final : public Pianificatore {
public:
    void dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) override;
};

Pianificatore& pianificatore();
void impostaPianificatore(std::shared_ptr<Pianificatore> nuovo);

}  // namespace velto
