#include "motore/Sistema/EsecutorePrincipale.h"

#include <atomic>
#include <list>
#include <mutex>

namespace velto {
namespace {
std::mutex bloccoEsecutore;
std::list<std::shared_ptr<EsecutorePrincipale>> esecutoriTenuti;  // never released: callers hold references
std::atomic<EsecutorePrincipale*> esecutoreAttuale{nullptr};
}  // namespace

EsecutorePrincipale& esecutorePrincipale() {
    if (EsecutorePrincipale* e = esecutoreAttuale.load(std::memory_order_acquire)) return *e;
    static EsecutoreImmediato immediato;
    return immediato;
}

void impostaEsecutorePrincipale(std::shared_ptr<EsecutorePrincipale> nuovo) {
    std::lock_guard g(bloccoEsecutore);
    esecutoriTenuti.push_back(nuovo);
    esecutoreAttuale.store(nuovo.get(), std::memory_order_release);
}

}  // namespace velto
