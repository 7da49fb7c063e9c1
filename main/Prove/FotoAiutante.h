#pragma once
// The pictures of the helper's approval card, in its two steps ("spiega",
// "aspetta") and in light and dark, as "aiutante-<step>-<chiaro|scuro>.png":
// "--foto-aiutante-scheda <cartella>" photographs the card inside the big
// window's content in a window of its own, with the window's shadow;
// "--foto-aiutante <cartella>" draws the card alone off screen at start-up,
// before the application starts, into a folder that must exist. Both end the process.
#include <cstddef>
#include <string>

namespace velto::Prove {

class ArgomentiProve;

// The dispatcher's entry for the window tour: true when the switch and its folder were given.
bool avviaFotoAiutanteScheda(const ArgomentiProve& argomenti);

// The start-up check: with a folder after the first "--foto-aiutante", the
// four drawings and the end of the process; otherwise it returns.
void modoFotoAiutante(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
