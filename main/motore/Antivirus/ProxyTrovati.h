#pragma once
// The proxies set on this desktop, each with where it is set: the session's
// environment (as Velto was started with it), the user's and the system's
// environment files, GNOME's and KDE's network settings, and apt's.
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LetturaDiFonti.h"

namespace velto {

// "<proxy> · <where>" for each one found; a password written in a proxy's
// address is never shown. `ambiente` is the session's ("NAME=value").
LetturaDiFonti proxyTrovati(const std::vector<std::string>& ambiente);

// The row "Proxy" for the session's environment `ambiente` and the desktop's settings.
ControlloMac rigaProxy(const std::vector<std::string>& ambiente);

// The proxy's address as it may be shown: "http://anna:***@proxy:3128".
std::string senzaPassword(const std::string& indirizzo);

}  // namespace velto
