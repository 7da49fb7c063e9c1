#pragma once
// What one confirmed step does to its files with the user's own rights:
// delete, empty folders, move to the Trash, or run one of the allowed commands. Each action counts what worked and what
// did not and writes its lines into the run's outcome.
#include <functional>
#include <optional>
#include <string>

#include "motore/Pulizia/EsitoSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"

namespace velto {

// Performs the step's action on its existing paths, appends its lines to
// `esito` and returns the reason of a failure (nothing on success).
std::optional<std::string> eseguiAzione(const PassoPulizia& passo, EsitoSpazio& esito);

// "1 elemento", "2 elementi".
std::string testoConteggio(std::int64_t n);

// The first `n` characters (not bytes) of a UTF-8 text.
std::string primiCaratteri(const std::string& testo, std::size_t n);

}  // namespace velto
