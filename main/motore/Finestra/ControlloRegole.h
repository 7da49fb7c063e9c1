#pragma once
// The daily check for new antivirus rules that an opening of the main window starts.
#include <optional>

namespace velto {

// True when the check is due: automatic updates are on (absent counts as on)
// and strictly more than a day has passed since the last check (absent: never).
bool controlloRegoleDovuto(std::optional<bool> aggiorna, std::optional<double> ultimoControllo, double adesso);

}  // namespace velto
