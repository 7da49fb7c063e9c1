#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

std::optional<ControlloMac::Livello> livelloDaIntero(std::int64_t valore) {
    if (valore < 0 || valore > 3) return std::nullopt;
    return static_cast<ControlloMac::Livello>(valore);
}

}  // namespace velto
