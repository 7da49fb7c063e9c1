#include "motore/Analisi/TabelleCorsa.h"

#include "piattaforma/Luoghi.h"

namespace velto {

TabelleCorsa tabelleDellaCorsa(GradoControllo grado) {
    TabelleCorsa t;
    t.contesto = ContestoCorsa{grado, luoghi().casa.string(), std::make_shared<PesiSistema>(), {}};
    return t;
}

}  // namespace velto
