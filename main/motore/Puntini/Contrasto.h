#pragma once
// The one contrast rule of the kit's inks (WCAG 2): the ratio between two
// opaque colours, and the least a text needs against what is behind it.
#include "motore/Puntini/Colore.h"

namespace velto {

// 1 (the same light) to 21 (black on white).
double rapportoContrasto(const Colore& a, const Colore& b);

// Body text; large text (24 px, or 18.66 px bold) and the shapes of controls.
inline constexpr double contrastoTesto = 4.5, contrastoGrande = 3.0;

}  // namespace velto
