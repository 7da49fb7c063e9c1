#pragma once
// The places where malware, adware or an intruder changes how the machine
// reaches the network or lets others in: hosts file, profiles, trusted
// certificates, proxy, system extensions, cron, SSH keys, browser extensions.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// The row "File hosts" for the file's text; `nomiDellaMacchina` are the names
// the machine gives itself, which its own entries map to its loopback addresses.
ControlloMac rigaFileHosts(std::string_view testo, const std::set<std::string>& nomiDellaMacchina);

// Every row of the group "Configurazioni", in their order; "File hosts" only
// when the file can be read, the profiles only where their tool exists, cron
// only where it is, the two extension rows only when they have lines. A row
// whose places could not all be read, and that found nothing where it read,
// is a grey row of "Non controllato" in its place.
std::vector<ControlloMac> controllaConfigurazioni();

}  // namespace velto
