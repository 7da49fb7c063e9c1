#pragma once
// Which chat folder of Claude Code's temporary folder holds a path.
#include <string>
#include <vector>

namespace velto {

// For each path under `radice`, the folder two levels below `radice` that holds
// it ("<radice>/<progetto>/<chat>"); a path with fewer levels stays as it is.
std::vector<std::string> cartelleDiChat(const std::vector<std::string>& percorsi, const std::string& radice);

}  // namespace velto
