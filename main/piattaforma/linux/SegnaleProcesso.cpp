#include "piattaforma/SegnaleProcesso.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "piattaforma/Descrittore.h"
#include "piattaforma/Processi.h"

namespace velto {

bool segnalaProcesso(int pid, std::uint64_t avvio, Segnale segnale) {
    if (pid <= 0) return false;
    // The handle pins the process: once it is open the number cannot name
    // another, so the launch time read next is the one the signal reaches.
    Descrittore maniglia(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!maniglia.valido()) return false;
    const auto stato = TabellaProcessi().stato(pid);
    if (!stato || stato->avvio != avvio || stato->zombie()) return false;
    const int numero = segnale == Segnale::termina ? SIGTERM : SIGKILL;
    return ::syscall(SYS_pidfd_send_signal, maniglia.get(), numero, nullptr, 0) == 0;
}

}  // namespace velto
