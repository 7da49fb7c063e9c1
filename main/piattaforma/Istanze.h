#pragma once
// The running copies of Velto and the old copy of a relaunch, read from the
// kernel's process table.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "piattaforma/Descrittore.h"

namespace velto {

struct CopiaInCorso {
    std::int32_t pid = 0;
    std::uint64_t avvio = 0;            // launch time, in the kernel's ticks since boot
    std::filesystem::path eseguibile;   // what /proc/<pid>/exe names (closed to us: the absolute program it was started as)
    bool zombie = false;
    bool letta = true;                  // the process's record could be read in full
};

// Every process of this user (except kernel threads) with what the
// single-instance rule needs: start tick, executable, zombie state. A process
// whose record vanishes or cannot be read is listed as not read.
std::vector<CopiaInCorso> processiDellUtente(const std::filesystem::path& procRadice = "/proc");

// This process's start tick (field 22 of /proc/self/stat); 0 when unreadable.
std::uint64_t avvioDiQuestoProcesso();

// Whether a process with that number exists (signal 0). Numbers of 0 and below
// name process groups, never one process: they count as gone.
bool processoEsiste(std::int32_t pid);

// Sends `segnale` to the process only while it is the one that started at
// `avvio` (kernel ticks since boot): the process is pinned by a handle first and
// its start read after, so a number that a new process took meanwhile is never
// signalled. False when it is gone, is another process or the signal fails.
bool segnalaSeAvviatoA(std::int32_t pid, std::uint64_t avvio, int segnale);

// A handle on a process that becomes readable when the process ends (a pidfd),
// so a number reused by a new process is never mistaken for the old one.
class GuardiaProcesso {
public:
    // Invalid when the process is already gone (or the number is not a process).
    explicit GuardiaProcesso(std::int32_t pid);

    bool valida() const { return fd_.valido(); }
    int descrittore() const { return fd_.get(); }   // poll for reading: readable once the process ended
    bool finito() const;                      // without waiting
    // Waits at most `limite`; true when the process ended.
    bool aspetta(std::chrono::milliseconds limite) const;
    // Asks the process to end (TERM), or forces it (KILL); the signal reaches
    // this very process, never a later one under the same number. False when
    // it could not be sent (already gone).
    bool termina(bool forza) const;

private:
    Descrittore fd_;
};

}  // namespace velto
