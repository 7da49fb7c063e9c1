/*
 * Moves the shared panel state between its steps and tells the pages of each change.
 */
#include "interfaccia/PagineAPassi/PannelloAPassi.h"

namespace velto {

PannelloAPassi::PannelloAPassi(QObject* genitore) : QObject(genitore) {}

PannelloAPassi::~PannelloAPassi() { lavori_.aspettaTutti(); }

void PannelloAPassi::segnala() {
    // The version moves before the signal, because pages compare it in their slots and would
    // otherwise skip the rebuild.
    versione_.avanza();
    emit cambiato(QPrivateSignal{});
}

void PannelloAPassi::indietro() {
    if (passo_ == Passo::conferma) impostaPasso(Passo::scelta);
}

void PannelloAPassi::chiudi() {
    if (passo_ == Passo::lavoro) return;
    allaChiusura();
    imposta(aperto_, false);
}

void PannelloAPassi::comincia(const std::function<void()>& azzera, const Suono& suono) {
    imposta(aperto_, true);
    impostaPasso(Passo::scelta);
    azzera();
    // Needed even when both setters found nothing to change, so that what azzera reset gets shown.
    segnala();
    suonaDopo(suono);
}

double PannelloAPassi::secondiDa(std::chrono::steady_clock::time_point inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

void PannelloAPassi::suonaDopo(const Suono& s) {
    eseguiSulPrincipale([s] { suona(s); });
}

}  // namespace velto
