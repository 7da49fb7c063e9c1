/*
 * Holds one optional page for the whole process and signals only when its value changes.
 */
#include "interfaccia/App/PaginaRichiesta.h"

namespace velto {

PaginaRichiesta& PaginaRichiesta::condivisa() {
    static auto* p = new PaginaRichiesta;
    return *p;
}

void PaginaRichiesta::impostaVoce(std::optional<VoceIndice> v) {
    if (v == voce_) return;
    voce_ = v;
    emit voceCambiata();
}

}  // namespace velto
