#pragma once
// "--aggiornamenti <file>": one full update check, timed, with every app's
// verdict as a tab-separated line. Runs on a thread of its own and ends the
// process; returns at once.
#include <string>
#include <vector>

#include "motore/Aggiornamenti/Aggiornamento.h"

namespace velto::Prove {

void misuraAggiornamenti(const std::string& file);

// The lines of the result: the count and time, then one line per record.
std::vector<std::string> righeAggiornamenti(const std::vector<Aggiornamenti::Aggiornamento>& elenco, double secondi);

}  // namespace velto::Prove
