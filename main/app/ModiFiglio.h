#pragma once
// The child modes: each runs its job, writes its answer on standard output and
// ends the process before any window exists.

namespace velto {

// Rule verification, the scan child and the arrival child. Returns only when
// none of them applied.
void eseguiModoFiglio();

// The space-analysis and disk-map children. Returns when neither applied.
void avviaModoFiglio();
// The disk-map child alone ("--mappa-figlio" and a folder). Returns when not asked.
void eseguiMappaFiglio();

// Status of a child mode whose engine is not part of this build: it ends the
// process with nothing on standard output rather than pretend to work.
inline constexpr int statoModoNonDisponibile = 69;

}  // namespace velto
