/*
 * Runs test code in a child process and returns its exit status, either by a plain fork or by
 * starting this same program again for one chosen test. Both ways wait for the child through the
 * same helper.
 */
#include "supporto/InFiglio.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <vector>

extern char** environ;

namespace velto::prova {

namespace {

int attendi(pid_t pid) {
    int stato = 0;
    // A wait interrupted by a signal is simply started again.
    while (waitpid(pid, &stato, 0) < 0) {
    }
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

}  // namespace

int inFiglio(const std::function<int()>& corpo) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    if (pid == 0) _exit(corpo());
    return attendi(pid);
}

int inProcessoNuovo(const std::string& prova, const std::string& variabile, const std::string& valore) {
    // Everything is built before the fork: between fork and exec the child only execs.
    std::string filtro = "--gtest_filter=" + prova;
    std::string disattivati = "--gtest_also_run_disabled_tests";
    std::string programma = "/proc/self/exe";
    std::vector<char*> argv{programma.data(), filtro.data(), disattivati.data(), nullptr};
    std::string assegnazione = variabile + "=" + valore;
    std::vector<char*> ambiente;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, variabile.size() + 1) != variabile + "=") ambiente.push_back(*e);
    ambiente.push_back(assegnazione.data());
    ambiente.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execve(programma.c_str(), argv.data(), ambiente.data());
        // Reached only when execve fails.
        _exit(127);
    }
    return attendi(pid);
}

}  // namespace velto::prova
