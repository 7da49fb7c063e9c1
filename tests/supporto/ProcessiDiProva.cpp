/*
 * Polls a condition up to a deadline, tells a running process from an ended one, and runs a check
 * in a forked child whose exit status carries the answer back.
 */
#include "supporto/ProcessiDiProva.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "piattaforma/Processi.h"

namespace velto::prova {

bool aspettaChe(const std::function<bool()>& condizione, std::chrono::milliseconds limite) {
    const auto fine = std::chrono::steady_clock::now() + limite;
    while (std::chrono::steady_clock::now() < fine) {
        if (condizione()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look, for a condition that came true during the final sleep; a zero limite still
    // gets this check.
    return condizione();
}

bool processoVivo(int pid) {
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    const auto stato = TabellaProcessi().stato(pid);
    return !stato || !stato->zombie();
}

bool comeNessuno(const std::function<bool()>& prova) {
    const pid_t figlio = ::fork();
    if (figlio < 0) return false;
    if (figlio == 0) {
        // The group goes first: once the uid is dropped, the process may no longer change its gid.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(prova() ? 0 : 1);
    }
    int stato = 0;
    while (::waitpid(figlio, &stato, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

}  // namespace velto::prova
