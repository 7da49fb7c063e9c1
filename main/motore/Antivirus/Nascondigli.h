#pragma once
// Where malware hides rather than what it holds: what the July
// infection left behind, hidden folders with Apple's names, and programs in
// the folders everyone may write to.
#include <string>
#include <vector>

#include "motore/Antivirus/ControlloServizi.h"

namespace velto {

// The July infection's five paths (two launch daemons, three hidden folders).
std::vector<std::string> tracceDiLuglio();

// The rows of "Nascondigli", always in the same order (the hidden folders with
// Apple's names only when there are some), and one finding per July file that is back.
EsitoControllo controllaNascondigli();

}  // namespace velto
