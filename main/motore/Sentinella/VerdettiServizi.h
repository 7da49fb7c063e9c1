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
// True when the entry opens an app at login (a desktop autostart entry): it is
// switched off among the login items, not among the background services.
bool eVoceAllAccesso(const std::string& percorso);
// True for an autostart entry marked Hidden=true: it starts nothing, it only
// switches off the entry of the same name (as Velto and the desktop do when the
// user takes a login item off), so it is no arrival.
bool voceCheSpegne(const std::string& percorso);

// Reads the entry, scans what it starts and judges it; `tipo` is always `servizio`.
EsitoArrivo esitoServizio(const std::string& percorso, const MotoreAntivirus* motore);

}  // namespace velto
