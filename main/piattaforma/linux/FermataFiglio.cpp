/*
 * Keeps a private copy of standard output while pointing the usual one at /dev/null, and hands
 * SIGTERM to a callback on a thread of its own.
 */
#include "piattaforma/FermataFiglio.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace velto {

int separaUscitaStandard() {
    // Starting at 3 keeps the copy clear of the standard descriptors.
    const int privata = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (privata < 0) return STDOUT_FILENO;
    const int nulla = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nulla < 0 || dup2(nulla, STDOUT_FILENO) < 0) {
        if (nulla >= 0) close(nulla);
        close(privata);
        return STDOUT_FILENO;
    }
    close(nulla);
    return privata;
}

void ascoltaFermata(std::function<void()> suFermata) {
    sigset_t insieme;
    sigemptyset(&insieme);
    sigaddset(&insieme, SIGTERM);
    // sigwait needs the signal blocked, and new threads inherit the mask, so call this before
    // starting others: a thread with TERM unblocked could take its default action.
    pthread_sigmask(SIG_BLOCK, &insieme, nullptr);
    try {
        std::thread([insieme, suFermata = std::move(suFermata)] {
            for (;;) {
                int segnale = 0;
                if (sigwait(&insieme, &segnale) == 0 && segnale == SIGTERM) suFermata();
            }
        }).detach();
    } catch (const std::system_error&) {
        // With no thread to listen, TERM keeps its default: the process ends at once.
        pthread_sigmask(SIG_UNBLOCK, &insieme, nullptr);
    }
}

}  // namespace velto
