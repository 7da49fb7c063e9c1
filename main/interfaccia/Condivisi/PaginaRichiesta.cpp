#include "interfaccia/Condivisi/PaginaRichiesta.h"

namespace velto {

PaginaRichiesta& PaginaRichiesta::condivisa() {
    static PaginaRichiesta* p = new PaginaRichiesta;  // lives for the whole process
    return *p;
}

void PaginaRichiesta::impostaVoce(std::optional<VoceIndice> voce) {
    if (voce == voce_) return;
    voce_ = voce;
    emit voceCambiata();
}

}  // namespace velto
