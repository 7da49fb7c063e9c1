#pragma once
// The case names of the check's phases and stages, as logs and the pages'
// identities write them ("resoconto", "conferma", "scansione"…).
#include <string_view>

#include "motore/Finestra/StatoLavori.h"

namespace velto {

std::string_view nomeFaseControllo(FaseControllo f);
std::string_view nomeRifinitura(Rifinitura r);
std::string_view nomeFaseAntivirus(FaseAntivirus f);

}  // namespace velto
