#include "interfaccia/App/AiutanteOsservato.h"

#include "motore/AiutanteVelto/ServizioAiutante.h"

namespace velto {

AiutanteOsservato& AiutanteOsservato::condiviso() {
    static auto* a = new AiutanteOsservato(AiutanteDiSistema::condiviso());
    return *a;
}

AiutanteOsservato::AiutanteOsservato(AiutanteDiSistema& motore) : motore_(motore) {
    // The engine tells its observers on the main thread, which is this object's.
    gettone_ = motore_.osserva([this] { emit cambiato(); });
}

AiutanteOsservato::~AiutanteOsservato() { motore_.smettiDiOsservare(gettone_); }

// Only leads the user there again: the flow's wait goes on from where it was.
void AiutanteOsservato::riapriImpostazioni() { servizioAiutante().apriImpostazioni(); }

}  // namespace velto
