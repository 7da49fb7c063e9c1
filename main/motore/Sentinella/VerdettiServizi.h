#pragma once
// The verdict on a start-up entry that arrived in one of the folders whose
// entries start by themselves: a launchd property list, an XDG autostart
// entry or a systemd unit.
#include <string>

#include "motore/Sentinella/EsitoArrivo.h"

namespace velto {

class MotoreAntivirus;

// True when the path is an entry of a start-up folder: a ".plist" under
// "/LaunchAgents/" or "/LaunchDaemons/", a ".desktop" under "/autostart/",
// a ".service" under "/systemd/user/" or "/systemd/system/".
bool eVoceDiAvvio(const std::string& percorso);

// Reads the entry, scans what it starts and judges it; `tipo` is always `servizio`.
EsitoArrivo esitoServizio(const std::string& percorso, const MotoreAntivirus* motore);

}  // namespace velto
