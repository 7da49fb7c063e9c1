/*
 * Sets up the record by filtering the services to watch and giving its own process sampler a
 * baseline.
 */
#include "motore/Monitor/MinutoPrestazioni.h"

namespace velto {

MinutoPrestazioni::MinutoPrestazioni(const std::vector<ServizioDaOsservare>& daOsservare, FontiProcessi fonti)
    : processi(std::move(fonti)) {
    for (const ServizioDaOsservare& s : daOsservare)
        if (s.pid && !s.spento) servizi.emplace_back(s.nomeLeggibile, *s.pid);
    processi.campiona();
}

}  // namespace velto
