#pragma once
// The tour of the user's files and the large unopened files as sources of
// the analysis run: what each reads of the run and adds to it.
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/Sorgenti/GiroFileUtente.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

// The tour's view of the run: its grade and home, its items and warnings,
// the running programs' working folders and, in the analysis child only, the
// look of photos (a decoder that crashed the child would crash the app's own
// run the same way, so there the similar-photos step is left out).
CorsaDelGiro corsaDelGiro(const ContestoCorsa& contesto, VociDellaCorsa& voci, const Avanzamento& avanzamento);

// Reads the level and the home; adds items and the photos' warning.
RisultatoFileUtente giraFileUtente(const ContestoCorsa& contesto, VociDellaCorsa& voci,
                                   const Avanzamento& avanzamento);
// Reads the home and the large files the tour saw; adds one item per file.
void guardaFileGrandi(const ContestoCorsa& contesto, const RisultatoFileUtente& giro, VociDellaCorsa& voci);

}  // namespace velto
