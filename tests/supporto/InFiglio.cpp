#include "supporto/InFiglio.h"

#include <sys/wait.h>
#include <unistd.h>

namespace velto::prova {

int inFiglio(const std::function<int()>& corpo) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) _exit(corpo());
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0) {
    }
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

}  // namespace velto::prova
