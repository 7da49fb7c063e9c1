#include "motore/Antivirus/EsitoAntivirus.h"

#include <algorithm>

#include "motore/Antivirus/TestiControlli.h"

namespace velto {

std::string ControlloMac::identita() const { return std::string(testoGruppo(gruppo)) + "|" + titolo; }

bool trovatoDaVelto(const TrovatoAntivirus& t) {
    // A finding with no rule at all is one of Velto's own checks.
    return t.regole.empty() || std::any_of(t.regole.begin(), t.regole.end(), [](const RegolaTrovata& r) {
               return r.fonte != FonteRegola::scaricate;
           });
}

std::optional<ControlloMac::Livello> livelloDaIntero(std::int64_t valore) {
    if (valore < 0 || valore > 3) return std::nullopt;
    return static_cast<ControlloMac::Livello>(valore);
}

}  // namespace velto
