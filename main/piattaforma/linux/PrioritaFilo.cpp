#include "piattaforma/PrioritaFilo.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velto {
namespace {

// From the kernel's ioprio interface (linux/ioprio.h is not in every libc's headers).
constexpr int ioprioPerProcesso = 1;   // IOPRIO_WHO_PROCESS: a thread id is a process id here
constexpr int classeInattiva = 3;      // IOPRIO_CLASS_IDLE
constexpr int spostamentoClasse = 13;  // IOPRIO_CLASS_SHIFT
constexpr int aumentoNice = 10;

}  // namespace

void abbassaPrioritaDelFilo() {
    const auto filo = static_cast<id_t>(gettid());
    // On Linux the nice value belongs to the thread named by its id.
    (void)setpriority(PRIO_PROCESS, filo, getpriority(PRIO_PROCESS, filo) + aumentoNice);
    (void)syscall(SYS_ioprio_set, ioprioPerProcesso, static_cast<int>(filo), classeInattiva << spostamentoClasse);
}

}  // namespace velto
