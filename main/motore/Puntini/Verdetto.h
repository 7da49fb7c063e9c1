#pragma once
// How a finished run reads at its end, decided once for every end view: done
// (green, "Fatto"), done in part (the warning colour), not done, or nothing to
// do. A run that did nothing, or only failed, never reads as done and is never
// green; one item left half done keeps the whole run from reading as done.
#include <cstddef>

#include "motore/Puntini/Colore.h"

namespace velto {

enum class Verdetto { fatto, inParte, nonFatto, niente };

// `fatti` things done whole, `inParte` done in part, `falliti` not done at all.
Verdetto verdetto(std::size_t fatti, std::size_t inParte, std::size_t falliti);

// Green only for a run done whole; the warning colour for one done in part or
// not done; grey when there was nothing to do.
Colore coloreVerdetto(Verdetto v, const Inchiostri& k);

// The button that closes a finished run: "Fatto" once something was done,
// "Chiudi" for a run that did nothing or only failed.
const char* titoloChiudiFine(Verdetto v);

// The word over a finished run: "Fatto", "Fatto in parte", "Non fatto", "Niente da fare".
const char* parolaVerdetto(Verdetto v);

}  // namespace velto
