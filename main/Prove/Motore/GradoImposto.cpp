/*
 * Swaps one callable in the check's services for the object's lifetime: each end copies the whole
 * set and changes only gradoSalvato, so other services keep their current values.
 */
#include "Prove/Motore/GradoImposto.h"

namespace velto {

GradoImposto::GradoImposto(MotoreControlli& m, GradoControllo grado) : m_(m), prima_(m.servizi().gradoSalvato) {
    ServiziControlli s = m_.servizi();
    s.gradoSalvato = [testo = std::string(testoGrado(grado))] { return std::optional<std::string>(testo); };
    m_.impostaServizi(std::move(s));
}

GradoImposto::~GradoImposto() {
    ServiziControlli s = m_.servizi();
    s.gradoSalvato = std::move(prima_);
    m_.impostaServizi(std::move(s));
}

}  // namespace velto
