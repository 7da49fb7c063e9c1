#pragma once
// What the self-test runner asks of the watchdog: the deep checks of login
// items, profiles and listening ports over an administrator output it gives,
// as if the administrator step had run. No switch of the app reaches it.
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// The rows of the login items first, then those of the profiles and ports.
std::vector<ControlloMac> provaControlliDiSistema(const std::string& uscitaAmministratore);

}  // namespace velto
