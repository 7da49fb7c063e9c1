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
