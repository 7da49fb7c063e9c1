#include "interfaccia/Condivisi/AiutanteOsservato.h"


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

void AiutanteOsservato::riapriImpostazioni() { motore_.richiediDiNuovo(); }

}  // namespace velto
