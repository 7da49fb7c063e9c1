#include "motore/Sistema/EsecutorePrincipale.h"

#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {
// Never destroyed: a thread left running in the background (a status tool's
// read, a rules check) may hand its result over while exit is already
// destroying the process's static objects; it must find an executor, not freed memory.
Sostituibile<EsecutorePrincipale>& esecutori() {
    static auto* s = new Sostituibile<EsecutorePrincipale>(
        []() -> std::shared_ptr<EsecutorePrincipale> { return std::make_shared<EsecutoreImmediato>(); });
    return *s;
}
}  // namespace

EsecutorePrincipale& esecutorePrincipale() { return esecutori().attuale(); }

void impostaEsecutorePrincipale(std::shared_ptr<EsecutorePrincipale> nuovo) { esecutori().imposta(std::move(nuovo)); }

void eseguiSulPrincipale(std::function<void()> lavoro) {
    EsecutorePrincipale& e = esecutorePrincipale();
    if (e.sulPrincipale() && lavoro) return lavoro();
    e.esegui(std::move(lavoro));
}

}  // namespace velto
