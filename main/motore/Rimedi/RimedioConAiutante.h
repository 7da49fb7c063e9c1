#pragma once
// The remedy that needs root, asked of the privileged helper; without a
// usable helper it is not done.
#include <optional>
#include <string>

namespace velto {

// Empties the DNS cache through the helper. Absent when the helper reports
// success; else the reason (without "Non fatto: "). Blocks up to the helper's
// time-out; calling it on the main thread stops the process.
std::optional<std::string> rimedioConAiutante();

}  // namespace velto
