#pragma once
// What was added to the machine: what the package manager installed in the
// last thirty days.
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// "Installazioni negli ultimi 30 giorni" when an install history can be read
// (the package manager's log, and the macOS one where it is read).
std::vector<ControlloMac> installazioniRecenti();

}  // namespace velto
