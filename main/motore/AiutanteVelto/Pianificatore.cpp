#include "motore/AiutanteVelto/Pianificatore.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

#include "motore/Sistema/EsecutorePrincipale.h"

namespace velto {
namespace {
std::mutex bloccoPianificatore;
std::list<std::shared_ptr<Pianificatore>> pianificatoriTenuti;
std::atomic<Pianificatore*> pianificatoreAttuale{nullptr};
}  // namespace

void PianificatoreConFilo::dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) {
    std::thread([pausa, lavoro = std::move(lavoro)]() mutable {
        std::this_thread::sleep_for(pausa);
        esecutorePrincipale().esegui(std::move(lavoro));
    }).detach();
}

Pianificatore& pianificatore() {
    if (Pianificatore* p = pianificatoreAttuale.load(std::memory_order_acquire)) return *p;
    static PianificatoreConFilo conFilo;
    return conFilo;
}

void impostaPianificatore(std::shared_ptr<Pianificatore> nuovo) {
    std::lock_guard g(bloccoPianificatore);
    pianificatoriTenuti.push_back(nuovo);
    pianificatoreAttuale.store(nuovo.get(), std::memory_order_release);
}

}  // namespace velto
