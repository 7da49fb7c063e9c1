#pragma once
// The start-up picture modes run before the application object exists: they
// draw off screen in a short-lived application of their own, on Qt's off-screen
// platform (so they need no display), and then end the process.
#include <functional>

namespace velto::Prove {

// Runs `disegni` on the main thread with the app's faces registered, then ends the process with status 0.
[[noreturn]] void disegnaEdEsci(const std::function<void()>& disegni);

}  // namespace velto::Prove
