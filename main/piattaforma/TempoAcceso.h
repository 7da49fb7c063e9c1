#pragma once
// How long the computer has been on.
#include <optional>

namespace velto {

// Seconds since the system started (suspended time included); nothing when unknown.
std::optional<double> secondiDallAvvio();

}  // namespace velto
