#pragma once
// Signalling another process of the user only while it is still the one that
// was looked at: a process number read earlier may belong to a new process
// by the time the signal goes, so the launch time is checked through a
// handle that keeps the number from being reused in between.
#include <cstdint>

namespace velto {

enum class Segnale { termina, uccidi };   // SIGTERM, SIGKILL

// True when the signal was sent to `pid` launched at `avvio` (the kernel's
// ticks since boot, as TabellaProcessi::stato gives them); false when that
// process is gone, is another by now, or may not be signalled.
bool segnalaProcesso(int pid, std::uint64_t avvio, Segnale segnale);

}  // namespace velto
