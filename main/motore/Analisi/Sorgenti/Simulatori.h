#pragma once
// The simulator devices and runtimes of Xcode that take space, as Xcode's own
// simulator tool lists them. Their items carry a simulator command, run by the
// cleaning executor, in place of paths to delete.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

// `cartellaDispositivi` is ~/Library/Developer/CoreSimulator/Devices. Adds
// nothing when no Xcode with the simulator tool is installed.
void guardaSimulatori(const std::string& cartellaDispositivi, VociDellaCorsa& voci);

// What the tool at `strumento` (a path under the system root) printed, output
// and error together, parsed as JSON; nothing when it is not JSON, also when
// the tool cannot start or is stopped at its 20-second limit.
std::optional<nlohmann::json> leggiSimctl(const std::vector<std::string>& argomenti, const std::string& strumento);

// "Usato l'ultima volta il 3 marzo".
std::string testoUltimoUsoRuntime(const Momento& data);

}  // namespace velto
