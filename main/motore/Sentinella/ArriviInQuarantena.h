#pragma once
// An arrival's quarantine state read from the quarantine itself, so that it
// is one state whichever page moved it (its own row, Sicurezza's findings,
// the general check's) or put it back.
#include <vector>

#include "motore/Antivirus/ElementoQuarantena.h"
#include "motore/Sentinella/EsitoArrivo.h"

namespace velto {

// Marks each record whose file went into quarantine after it arrived (a card
// whose original path is the record's, dated from its arrival on) with that
// card; a record whose card left the quarantine (or names a card of another
// file) is no longer in it, and is let be only when the person has just put
// its file back where it arrived, for that very file. True when a record changed.
bool allineaAllaQuarantena(std::vector<EsitoArrivo>& arrivi, const std::vector<ElementoQuarantena>& schede);

}  // namespace velto
