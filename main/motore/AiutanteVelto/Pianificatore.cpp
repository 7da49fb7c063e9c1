/*
 * Holds delayed work in a map ordered by due time, which one thread empties from the front. dopo
 * adds an entry and wakes the thread; gira sleeps until the earliest one is due and passes it to
 * the main-thread executor. blocco_ guards the map and the end flag.
 */
#include "motore/AiutanteVelto/Pianificatore.h"

#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {
Sostituibile<Pianificatore>& pianificatori() {
    static Sostituibile<Pianificatore> s([]() -> std::shared_ptr<Pianificatore> { return std::make_shared<PianificatoreConFilo>(); });
    return s;
}
}  // namespace

// filo_ is the last member declared, so the lock, the map and the flag exist before gira starts
// using them.
PianificatoreConFilo::PianificatoreConFilo() : filo_([this] { gira(); }) {}

PianificatoreConFilo::~PianificatoreConFilo() {
    {
        std::lock_guard g(blocco_);
        fine_ = true;
    }
    sveglia_.notify_one();
    filo_.join();
}

void PianificatoreConFilo::dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) {
    {
        std::lock_guard g(blocco_);
        inAttesa_.emplace(std::chrono::steady_clock::now() + pausa, std::move(lavoro));
    }
    sveglia_.notify_one();
}

void PianificatoreConFilo::gira() {
    std::unique_lock g(blocco_);
    while (!fine_) {
        if (inAttesa_.empty()) {
            sveglia_.wait(g);
            continue;
        }
        const auto prima = inAttesa_.begin();
        if (std::chrono::steady_clock::now() < prima->first) {
            sveglia_.wait_until(g, prima->first);   // or sooner: a nearer pause, or the end
            continue;
        }
        auto lavoro = std::move(prima->second);
        inAttesa_.erase(prima);
        // Released during the handover so that dopo is not blocked; the loop then looks at the map
        // afresh, as its front may have changed.
        g.unlock();
        esecutorePrincipale().esegui(std::move(lavoro));
        g.lock();
    }
}

Pianificatore& pianificatore() { return pianificatori().attuale(); }

void impostaPianificatore(std::shared_ptr<Pianificatore> nuovo) { pianificatori().imposta(std::move(nuovo)); }

}  // namespace velto
