#include "motore/AiutanteVelto/Pianificatore.h"

#include <thread>

#include "motore/Sistema/EsecutorePrincipale.h"
#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {
Sostituibile<Pianificatore>& pianificatori() {
    static Sostituibile<Pianificatore> s([]() -> std::shared_ptr<Pianificatore> { return std::make_shared<PianificatoreConFilo>(); });
    return s;
}
}  // namespace

void PianificatoreConFilo::dopo(std::chrono::milliseconds pausa, std::function<void()> lavoro) {
    std::thread([pausa, lavoro = std::move(lavoro)]() mutable {
        std::this_thread::sleep_for(pausa);
        esecutorePrincipale().esegui(std::move(lavoro));
    }).detach();
}

Pianificatore& pianificatore() { return pianificatori().attuale(); }

void impostaPianificatore(std::shared_ptr<Pianificatore> nuovo) { pianificatori().imposta(std::move(nuovo)); }

}  // namespace velto
