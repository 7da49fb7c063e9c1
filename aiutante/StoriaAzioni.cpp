/*
 * Folds a unit's repeated switches into one summary: the first opens a map entry, later ones raise
 * its counters, and closing it writes them. No timer runs here, so a finished count waits for the
 * next call. One mutex guards the map.
 */
#include "aiutante/StoriaAzioni.h"

#include <vector>

namespace velto {

void StoriaAzioni::chiudi(const std::string& unita, const Piega& p) {
    // The first switch was already written on its own, so zero counts add no line.
    if (p.accesi + p.spenti == 0 || !scrivi_) return;
    const int n = p.accesi + p.spenti;
    scrivi_(std::string(prefissoCambi) + unita + " nello stesso minuto: " + std::to_string(n) +
            (n == 1 ? " altro" : " altri") + " (" + std::to_string(p.accesi) + " acceso, " + std::to_string(p.spenti) +
            " spento o fermato); l'ultimo: " + p.ultimo);
}

void StoriaAzioni::servizio(const std::string& unita, const std::string& messaggio, Orologio::time_point adesso) {
    // Comes before the guard, since dovuti locks the same non-recursive mutex.
    dovuti(adesso);
    std::lock_guard g(blocco_);
    const auto it = pieghe_.find(unita);
    if (it == pieghe_.end()) {
        pieghe_[unita].inizio = adesso;
        if (scrivi_) scrivi_(messaggio);
        return;
    }
    // On, off, on: the first is written, the rest count 1 acceso and 1 spento.
    Piega& p = it->second;
    (messaggio.starts_with(prefissoAcceso) ? p.accesi : p.spenti) += 1;
    p.ultimo = messaggio;
}

void StoriaAzioni::dovuti(Orologio::time_point adesso) {
    std::lock_guard g(blocco_);
    for (auto it = pieghe_.begin(); it != pieghe_.end();) {
        if (adesso - it->second.inizio < intervallo_) {
            ++it;
            continue;
        }
        chiudi(it->first, it->second);
        it = pieghe_.erase(it);
    }
}

void StoriaAzioni::restanti() {
    std::lock_guard g(blocco_);
    for (const auto& [unita, p] : pieghe_) chiudi(unita, p);
    pieghe_.clear();
}

}  // namespace velto
