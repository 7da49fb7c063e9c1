#pragma once
// The two ways the helper runs a system tool: by absolute path, with argv and
// no shell. The tool's path is the place under the system root.
#include <optional>
#include <string>
#include <vector>

namespace velto {

// Runs the tool with its output discarded. Nothing on exit status 0; otherwise
// the launch error, or the path + " è uscito con " + the status.
std::optional<std::string> lanciaStrumento(const std::string& programma, const std::vector<std::string>& argomenti);
// Everything the tool printed (output and error together), UTF-8 repaired; ""
// when it could not start. The exit status is not looked at.
std::string leggiStrumento(const std::string& programma, const std::vector<std::string>& argomenti);

}  // namespace velto
