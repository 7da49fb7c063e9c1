/*
 * Measures the computer before and after the tidy-up so that the two states can be compared.
 * misuraIniziale stores the paths to follow and the first measurement; misuraFinale waits for the
 * disk recheck, lets the monitor read for a while, then measures the same paths again. The waits
 * call back into this object, so it must outlive them.
 */
#include "motore/Controlli/MisureControllo.h"

#include <cmath>
#include <set>

#include "motore/Controlli/LimitiControllo.h"

namespace velto {

using namespace limiti_controllo;

MisuraMac MisureControllo::misuraMac() const {
    const ServiziControlli& sv = n_.servizi();
    const auto [totale, usata] = sv.memoria ? sv.memoria() : std::pair<std::uint64_t, std::uint64_t>{0, 0};
    MisuraMac m;
    m.libero = sv.libero ? sv.libero().value_or(0) : 0;
    // An unknown total of zero is divided as one, giving a share of 0 rather than NaN.
    m.memoria = static_cast<double>(usata) / static_cast<double>(totale == 0 ? 1 : totale);
    m.memoriaUsata = usata;
    const std::set<std::string> riposo(percorsiRiposo_.begin(), percorsiRiposo_.end());
    // One non-finite reading would spoil the whole sum, so it is left out.
    if (sv.appDelMonitor)
        for (const auto& [percorso, cpu] : sv.appDelMonitor())
            if (percorso && riposo.contains(*percorso) && std::isfinite(cpu)) m.cpuRiposo += cpu;
    return m;
}

void MisureControllo::misuraIniziale(std::vector<std::string> riposo) {
    // The paths go first, because misuraMac reads them to sum the processor share.
    n_.imposta(percorsiRiposo_, std::move(riposo));
    n_.imposta(misuraPrima_, std::optional<MisuraMac>{misuraMac()});
    n_.imposta(misuraDopo_, std::optional<MisuraMac>{});
}

void MisureControllo::attendiRicontrollo(int tentativo, std::function<void()> poi) {
    // Goes straight on if no recheck is running. After 240 pauses of 500 ms, two minutes, it goes
    // on even if one still is.
    if (!n_.ricontrollo() || tentativo >= tentativiRicontrollo) return poi();
    n_.attendi(nullptr, intervalloRicontrollo,
               [this, tentativo, poi = std::move(poi)]() mutable { attendiRicontrollo(tentativo + 1, std::move(poi)); });
}

void MisureControllo::misuraFinale(std::function<void()> fatto) {
    attendiRicontrollo(0, [this, fatto = std::move(fatto)]() mutable {
        if (const auto& dopo = n_.servizi().clienteDopo) dopo(true);
        n_.attendi(nullptr, letturaDopo, [this, fatto = std::move(fatto)] {
            // Measured before the client is released, so the monitor is still reading for it;
            // `fatto` comes last and finds the result stored.
            n_.imposta(misuraDopo_, std::optional<MisuraMac>{misuraMac()});
            if (const auto& dopo = n_.servizi().clienteDopo) dopo(false);
            if (fatto) fatto();
        });
    });
}

}  // namespace velto
