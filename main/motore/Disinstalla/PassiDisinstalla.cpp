/*
 * Holds the current step with the plan, permission and outcome behind it. Data is stored before
 * the step changes, so an observer told of the confirmation or the end finds its content ready.
 */
#include "motore/Disinstalla/PassiDisinstalla.h"

#include <algorithm>

namespace velto {

void PassiDisinstalla::vai(Passo p) { impostaCampo(passo_, p, versione_, avvisa_); }

void PassiDisinstalla::indietro() {
    if (passo_ == Passo::conferma) vai(Passo::resti);
    else if (passo_ == Passo::resti) vai(Passo::app);
}

void PassiDisinstalla::conferma(Disinstalla::Prova prova, std::optional<bool> gestioneApp) {
    sostituisciCampo(prova_, std::optional(std::move(prova)), versione_, avvisa_);
    impostaCampo(gestioneApp_, gestioneApp, versione_, avvisa_);
    vai(Passo::conferma);
}

void PassiDisinstalla::concludi(Disinstalla::Esito esito) {
    sostituisciCampo(esito_, std::optional(std::move(esito)), versione_, avvisa_);
    vai(Passo::fatta);
}

void PassiDisinstalla::azzera() {
    sostituisciCampo(prova_, std::nullopt, versione_, avvisa_);
    sostituisciCampo(esito_, std::nullopt, versione_, avvisa_);
}

// Only an explicit refusal counts: with an unknown permission, `nullopt != false` is true and the
// answer is no. One app neither `tua` nor `diSistema` is enough.
bool PassiDisinstalla::mancaGestione() const {
    if (gestioneApp_ != false || !prova_) return false;
    return std::any_of(prova_->app.begin(), prova_->app.end(), [](const AppDaTogliere& a) { return !a.tua && !a.diSistema; });
}

}  // namespace velto
