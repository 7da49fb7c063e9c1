#pragma once
// Recording in the run's clone table a measure made by another walk (the
// shared walk of many trees), as `pesaPercorso` records its own.
#include <string>

#include "motore/Analisi/PesoPercorso.h"

namespace velto {

void registraPeso(const std::string& percorso, const PesoPercorso& peso);

}  // namespace velto
