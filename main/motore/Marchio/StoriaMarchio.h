#pragma once
// The live mark's memory: which mood its host's activity flags append and
// when a finished mood goes back to rest. Times are seconds since 1 January
// 2001 UTC, handed in by the caller, so the rules run without a clock.
#include <vector>

#include "motore/Marchio/Marchio.h"

namespace velto {

struct BandiereMarchio {
    bool analizza = false;   // orange
    bool lavora = false;     // green
    bool misura = false;     // blue
};

inline constexpr std::size_t tappeMassime = 4;
inline constexpr double fattoRestaSecondi = 4.54, fattoVistoSecondi = 1.5, ritornoInizioSecondi = 1.6;
inline constexpr double moltoTempoFa = -1'000'000;

class StoriaMarchio {
public:
    const std::vector<TappaMarchio>& storia() const { return storia_; }
    double finitoAlle() const { return finitoAlle_; }
    const BandiereMarchio& bandiere() const { return b_; }

    // Appends a mood unless it is the newest one; keeps the newest four.
    void aggiungiTappa(UmoreMarchio u, double adesso);
    // The mood the flags ask for: working over analysing over measuring.
    void cascata(double adesso);

    void appare(BandiereMarchio b, double adesso);
    void cambiaAnalizza(bool nuovo, double adesso);
    void cambiaLavora(bool nuovo, double adesso);
    void cambiaMisura(bool nuovo, double adesso);
    // A finished mood shown long enough goes back to rest (a new step, or the start screen).
    void fermaSeFinito(double adesso);
    // The timer keyed by the end of the last activity.
    void scadenzaFatto(double adesso);

    bool ultimoFatto() const { return !storia_.empty() && storia_.back().umore.tipo == UmoreMarchio::Tipo::fatto; }

private:
    void finisce(UmoreMarchio u, double adesso);

    std::vector<TappaMarchio> storia_{TappaMarchio{UmoreMarchio::fermo(), moltoTempoFa}};
    double finitoAlle_ = -1e300;   // the distant past
    BandiereMarchio b_;
};

}  // namespace velto
