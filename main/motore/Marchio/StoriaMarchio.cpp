/*
 * Turns changes of three activity flags into a short list of moods, newest last. A flag going on
 * passes through the priority cascade, while a flag going off either hands over to activity still
 * running or records a finished mood with its time. That time lets a later call bring the finished
 * mood back to rest.
 */
#include "motore/Marchio/StoriaMarchio.h"

namespace velto {

void StoriaMarchio::aggiungiTappa(UmoreMarchio u, double adesso) {
    const UmoreMarchio ultimo = storia_.empty() ? UmoreMarchio::fermo() : storia_.back().umore;
    if (u == ultimo) return;
    storia_.push_back({u, adesso});
    // A fifth entry pushes out the oldest, leaving four.
    if (storia_.size() > tappeMassime) storia_.erase(storia_.begin(), storia_.end() - tappeMassime);
}

void StoriaMarchio::cascata(double adesso) {
    if (b_.lavora) aggiungiTappa(UmoreMarchio::lavora(TintaMarchio::verde), adesso);
    else if (b_.analizza) aggiungiTappa(UmoreMarchio::lavora(TintaMarchio::arancio), adesso);
    else if (b_.misura) aggiungiTappa(UmoreMarchio::lavora(TintaMarchio::blu), adesso);
}

void StoriaMarchio::appare(BandiereMarchio b, double adesso) {
    b_ = b;
    cascata(adesso);
}

void StoriaMarchio::finisce(UmoreMarchio u, double adesso) {
    // Set before the duplicate check in aggiungiTappa, so finishing twice in the same colour still
    // renews the time.
    finitoAlle_ = adesso;
    aggiungiTappa(u, adesso);
}

void StoriaMarchio::cambiaAnalizza(bool nuovo, double adesso) {
    const bool vecchio = b_.analizza;
    b_.analizza = nuovo;
    // Only a real on-to-off change can finish; repeating false falls through to the cascade.
    if (vecchio && !nuovo) {
        if (b_.lavora) aggiungiTappa(UmoreMarchio::lavora(TintaMarchio::verde), adesso);
        else finisce(UmoreMarchio::fatto(TintaMarchio::arancio), adesso);
        return;
    }
    cascata(adesso);
}

void StoriaMarchio::cambiaLavora(bool nuovo, double adesso) {
    const bool vecchio = b_.lavora;
    b_.lavora = nuovo;
    if (vecchio && !nuovo) return finisce(UmoreMarchio::fatto(TintaMarchio::verde), adesso);
    cascata(adesso);
}

void StoriaMarchio::cambiaMisura(bool nuovo, double adesso) {
    const bool vecchio = b_.misura;
    b_.misura = nuovo;
    if (vecchio && !nuovo) {
        if (b_.lavora) aggiungiTappa(UmoreMarchio::lavora(TintaMarchio::verde), adesso);
        else if (b_.analizza) aggiungiTappa(UmoreMarchio::lavora(TintaMarchio::arancio), adesso);
        else finisce(UmoreMarchio::fatto(TintaMarchio::blu), adesso);
        return;
    }
    cascata(adesso);
}

void StoriaMarchio::fermaSeFinito(double adesso) {
    // The limit is strict: finished at 100, the mood stays at 101.5 and rests at 101.6.
    if (ultimoFatto() && !b_.analizza && !b_.lavora && adesso - finitoAlle_ > fattoVistoSecondi)
        aggiungiTappa(UmoreMarchio::fermo(), adesso);
}

void StoriaMarchio::scadenzaFatto(double adesso) {
    // Neither flags nor elapsed time are looked at here; the caller's timer decides the moment.
    if (ultimoFatto()) aggiungiTappa(UmoreMarchio::fermo(), adesso);
}

}  // namespace velto
