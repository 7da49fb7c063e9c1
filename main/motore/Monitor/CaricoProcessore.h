#pragma once
// The processor's busy share between two readings of its tick counters.
#include <optional>
#include <vector>

#include "piattaforma/Processore.h"

namespace velto {

struct QuotaProcessore {
    std::vector<double> perCore;   // percent of each logical processor, 0 to 100
    double totale = 0;             // percent of the whole machine, 0 to 100
};

// The busy fraction (0 to 1) of the whole machine between two readings: 0
// when the new one is empty or the number of cores changed.
double frazioneOccupata(const std::vector<TicchiCore>& prima, const std::vector<TicchiCore>& dopo);
// The busy fraction of each core, for the cores both readings have.
std::vector<double> frazioniPerCore(const std::vector<TicchiCore>& prima, const std::vector<TicchiCore>& dopo);

// Keeps the previous reading. The 32-bit counters wrap, so each difference is
// taken modulo 2^32; a reading with another number of cores (a processor taken
// offline or back) only sets a new baseline, as does the first one.
class CaricoProcessore {
public:
    // The share since the previous reading; nothing while there is no baseline
    // (first reading, empty reading, a change in the number of cores).
    std::optional<QuotaProcessore> aggiorna(const std::vector<TicchiCore>& lettura);

private:
    std::vector<TicchiCore> precedente_;
};

}  // namespace velto
