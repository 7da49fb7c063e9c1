#pragma once
// The desktop's own switches that the kit obeys: Reduce Motion (GNOME's
// "enable-animations" off) and the system sound switch (GNOME's
// "event-sounds"). Read through gsettings once, then again in the background
// at most every few seconds, so no play or frame ever waits on a process.
#include <optional>
#include <string>

namespace velto {

// "true" / "false" as gsettings prints them; anything else unknown.
std::optional<bool> booleanoDaGsettings(const std::string& uscita);

// Absent settings give the defaults: motion on, system sounds on.
bool menoMotoDesktop();
bool suoniDiSistemaAccesi();

// Tests fix the answers (nothing: read the desktop again).
void fissaPreferenzeDesktop(std::optional<bool> menoMoto, std::optional<bool> suoniAccesi);

}  // namespace velto
