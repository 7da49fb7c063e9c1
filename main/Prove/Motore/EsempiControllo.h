#pragma once
// Known states of the general check for stills and tests, staged from outside
// the check: through its parts' own setters and flows, the core they share,
// and the services it is given (a dry run or a closing run here and now).
// Nothing in the app's own flows reaches them.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

// An analysis made in the process (the `analisiInProcesso` service) when none exists yet.
void assicuraAnalisi(MotoreControlli& m);
// A section shown running at a step, started 1.3 s ago (the security section with three sample rows).
void mostraInCorsoPerFoto(MotoreControlli& m, Sezione s, std::string passo, double avanzamento);
// The report of a whole check filled with the analysis and sample security rows, at the choice.
void riempiDiEsempio(MotoreControlli& m);
// A mixed state: space done, security running at "Firewall", performance at rest.
void preparaStatoDiProva(MotoreControlli& m);
// The space step over the analysis with the recommended items chosen; with
// `conferma`, its dry run made at once and the step at the confirmation.
void mostraSpazioDiEsempio(MotoreControlli& m, bool conferma);
// A fresh analysis from the sections view, when no check runs.
void rifaiAnalisiSpazio(MotoreControlli& m);
// The close-apps step before the tidy-up over the names (else the apps of the
// chosen items, else a sample pair): at rest when `fermo`, else closing with
// the first `quante` already closed.
void preparaChiusura(MotoreControlli& m, std::size_t quante, bool fermo,
                     std::optional<std::vector<std::string>> nomi = std::nullopt);

}  // namespace velto
