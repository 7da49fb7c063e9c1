#pragma once
// The colour scheme a root view takes from the "aspetto" setting.
#include <string_view>

#include "motore/Puntini/Colore.h"

namespace velto {

// "scuro" is dark; "mac" follows the desktop (dark when it prefers dark);
// every other text, "chiaro" and "Scuro" included, is light. Exact comparison.
Schema schemaPerAspetto(std::string_view aspetto, bool desktopScuro);

}  // namespace velto
