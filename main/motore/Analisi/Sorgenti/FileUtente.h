#pragma once
// The tour of the user's files and the large unopened files as sources of
// the analysis run: what each reads of the run and adds to it.
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"

namespace velto {

class AnalisiProfonda;

// The tour's view of the run: its grade and home, its items and warnings,
// the running programs' working folders and, in the analysis child only, the
// look of photos (a decoder that crashed the child would crash the app's own
// run the same way, so there the similar-photos step is left out).
CorsaDelGiro corsaDelGiro(AnalisiProfonda& analisi, const Avanzamento& avanzamento);

RisultatoFileUtente giraFileUtente(AnalisiProfonda& analisi, const Avanzamento& avanzamento);
void guardaFileGrandi(AnalisiProfonda& analisi, const RisultatoFileUtente& giro);

}  // namespace velto
