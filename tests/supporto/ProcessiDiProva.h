#pragma once
// Waiting for another process or thread without sleeping blindly, and running
// a check as an ordinary user.
#include <chrono>
#include <functional>

namespace velto::prova {

// True once `condizione` holds, checking every 50 ms until `limite`; a test
// that expects nothing to happen passes `limite` as the time it gives it.
bool aspettaChe(const std::function<bool()>& condizione, std::chrono::milliseconds limite);

// True while the process runs (a child that ended but is not reaped yet is not running).
bool processoVivo(int pid);

// Runs `prova` in a forked child that first drops to uid and gid 65534
// ("nobody") when it runs as root, so that root's rights open nothing; true
// when it returned true.
// Tests run as root in CI: this is how they see a file as an ordinary user does.
bool comeNessuno(const std::function<bool()>& prova);

}  // namespace velto::prova
