/*
 * Starts a run's tables from the grade and the current home path.
 */
#include "motore/Analisi/TabelleCorsa.h"

#include "piattaforma/Luoghi.h"

namespace velto {

TabelleCorsa tabelleDellaCorsa(GradoControllo grado) {
    TabelleCorsa t;
    t.contesto = ContestoCorsa{grado, luoghi().casa.string(), {}};
    return t;
}

}  // namespace velto
