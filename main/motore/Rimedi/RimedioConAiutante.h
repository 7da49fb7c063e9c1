#pragma once
// The two remedies that need root, asked of the privileged helper; without a
// usable helper they are not done.
#include <optional>
#include <string>

namespace velto {

// Absent when the helper reports success; else the reason (without "Non fatto: ").
// Blocks up to the helper's time-out; calling it on the main thread stops the process.
std::optional<std::string> rimedioConAiutante(bool spotlight);

}  // namespace velto
