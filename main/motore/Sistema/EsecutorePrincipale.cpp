#include "motore/Sistema/EsecutorePrincipale.h"

#include "piattaforma/Sostituibile.h"

namespace velto {
namespace {
Sostituibile<EsecutorePrincipale>& esecutori() {
    static Sostituibile<EsecutorePrincipale> s([]() -> std::shared_ptr<EsecutorePrincipale> { return std::make_shared<EsecutoreImmediato>(); });
    return s;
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
