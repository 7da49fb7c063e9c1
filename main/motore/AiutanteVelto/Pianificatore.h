#pragma once
// Running work on the main thread after a pause, without blocking
// anyone meanwhile: the approval flow polls this way. The interface layer may
// install one driven by its event loop; tests install one they advance by hand.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace velto {

class Pianificatore {
public:
    virtual ~Pianificatore() = default;
    // Runs `lavoro` on the main thread once `pausa` has passed.
    virtual void dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) = 0;
};

// Keeps the pauses on one thread of its own, then hands each work to the
// main-thread executor when its pause is over. The thread stops when the
// scheduler goes (at the process's exit, before the services it would call
// are gone): work whose pause has not ended by then is dropped, never run.
class PianificatoreConFilo final : public Pianificatore {
public:
    PianificatoreConFilo();
    ~PianificatoreConFilo() override;
    PianificatoreConFilo(const PianificatoreConFilo&) = delete;
    PianificatoreConFilo& operator=(const PianificatoreConFilo&) = delete;
    void dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) override;

private:
    void gira();

    std::mutex blocco_;
    std::condition_variable sveglia_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> inAttesa_;
    bool fine_ = false;
    std::thread filo_;
};

Pianificatore& pianificatore();
void impostaPianificatore(std::shared_ptr<Pianificatore> nuovo);

}  // namespace velto
