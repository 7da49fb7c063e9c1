#include "piattaforma/Orologio.h"

#include <atomic>
#include <list>
#include <mutex>

namespace velto {
namespace {
std::mutex bloccoOrologio;
std::list<std::shared_ptr<const Orologio>> orologiTenuti;  // never released: readers hold references
std::atomic<const Orologio*> orologioAttuale{nullptr};
}  // namespace

const Orologio& orologio() {
    if (const Orologio* o = orologioAttuale.load(std::memory_order_acquire)) return *o;
    static const OrologioDiSistema diSistema;
    return diSistema;
}

void impostaOrologio(std::shared_ptr<const Orologio> nuovo) {
    std::lock_guard g(bloccoOrologio);
    orologiTenuti.push_back(nuovo);
    orologioAttuale.store(nuovo.get(), std::memory_order_release);
}

double secondiDal1970(Orologio::Istante t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

Orologio::Istante istanteDaSecondi(double secondi) {
    return Orologio::Istante{} + std::chrono::duration_cast<Orologio::Istante::duration>(
                                     std::chrono::duration<double>(secondi));
}

}  // namespace velto
