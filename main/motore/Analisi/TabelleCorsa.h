#pragma once
// The shared tables of one analysis run in one record. The driver keeps them;
// each entry of the table of sources receives them whole and touches only the
// tables its source's signature names (StatoCorsa.h says who writes and who
// reads each one).
#include <memory>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

struct TabelleGiro;

struct TabelleCorsa {
    ContestoCorsa contesto;
    AppDellaCorsa app;
    CacheViste cacheViste;
    VociDellaCorsa voci;
    // The tables of the run's one walk of the home, until the tour takes them.
    std::shared_ptr<TabelleGiro> giro;
};

// The tables of a new run at the grade, in the current user's home: the
// context set, everything else empty.
TabelleCorsa tabelleDellaCorsa(GradoControllo grado);

}  // namespace velto
