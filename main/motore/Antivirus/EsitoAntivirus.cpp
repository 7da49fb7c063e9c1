#include "motore/Antivirus/EsitoAntivirus.h"

#include "motore/Antivirus/TestiControlli.h"

namespace velto {

std::string ControlloMac::identita() const { return std::string(testoGruppo(gruppo)) + "|" + titolo; }

std::optional<ControlloMac::Livello> livelloDaIntero(std::int64_t valore) {
    if (valore < 0 || valore > 3) return std::nullopt;
    return static_cast<ControlloMac::Livello>(valore);
}

}  // namespace velto
