#pragma once
// What a stand-in for the arrival check child writes: the verdicts, one line
// each in the order given (their places 0, 1, …), and the end line, as the
// product's child writes them.
#include <string>
#include <vector>

#include "motore/Sentinella/FlussoArrivi.h"

namespace velto::prova {

inline std::string righeDelFiglio(const std::vector<EsitoArrivo>& esiti) {
    std::string r;
    for (std::size_t i = 0; i < esiti.size(); ++i) r += FlussoArrivi::rigaEsito(i, esiti[i]);
    return r + std::string(FlussoArrivi::rigaFine);
}

}  // namespace velto::prova
