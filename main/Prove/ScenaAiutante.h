#pragma once
// The helper's approval card staged through its own flow: a service that is
// installed, waits for its approval and registers without asking anything
// stands in for the system's, so asking for the helper shows the card
// ("spiega") and approving it leaves the card waiting ("aspetta"). Nothing
// is registered and no password is asked for.
#include <optional>

#include "motore/AiutanteVelto/AiutanteDiSistema.h"

namespace velto::Prove {

// Brings the card to `fase`; with nothing, the request ends (declined while
// it explains, cancelled while it waits) and the system's service is back.
// Where the flow reads in the background the step may come a moment later.
void mettiInScenaAiutante(std::optional<AiutanteDiSistema::Fase> fase);

}  // namespace velto::Prove
