/*
 * Runs a program with its output and errors on a pseudo-terminal and its input from /dev/null.
 * After avvia, leggi returns the output piece by piece until an empty string, and chiudiLettura
 * ends a waiting read through a wake pipe polled beside the terminal. The child leads its own
 * session, so the negated pid reaches its process group. ferma, attendi and the destructor share
 * `blocco_` and `raccolto_`, so that ferma can't signal the number after the child has been
 * reaped.
 */
#include "piattaforma/ProcessoInTerminale.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace velto {

namespace {

constexpr std::size_t bloccoLetturaByte = 4096;

// openpty has no close-on-exec option, so the flag is added to its two descriptors afterwards.
bool chiudiInEsecuzione(int fd) { return ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0; }

}  // namespace

ProcessoInTerminale::~ProcessoInTerminale() {
    std::lock_guard b(blocco_);
    // Once reaped, the pid may belong to someone else, so neither the signals nor the wait may run
    // again.
    if (pid_ > 0 && !raccolto_) {
        if (pidfd_.valido()) ::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGKILL, nullptr, 0);
        ::kill(-pid_, SIGKILL);
        int stato = 0;
        while (::waitpid(pid_, &stato, 0) < 0 && errno == EINTR) {
        }
        raccolto_ = true;
    }
}

bool ProcessoInTerminale::avvia(const std::filesystem::path& eseguibile, const std::vector<std::string>& argomenti) {
    int padrone = -1, servo = -1;
    if (::openpty(&padrone, &servo, nullptr, nullptr, nullptr) != 0) return false;
    // Ownership is taken at once, so the early returns below close both sides. `lato` is local
    // because the parent must not keep the terminal side: while it did, leggi would never see the
    // end of the output.
    terminale_ = Descrittore(padrone);
    Descrittore lato(servo);
    int sveglia[2];
    if (!chiudiInEsecuzione(padrone) || !chiudiInEsecuzione(servo) || ::pipe2(sveglia, O_CLOEXEC) != 0) return false;
    svegliaLeggi_ = Descrittore(sveglia[0]);
    svegliaScrivi_ = Descrittore(sveglia[1]);

    std::vector<std::string> parole{eseguibile.string()};
    parole.insert(parole.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv;
    for (auto& p : parole) argv.push_back(p.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t azioni;
    posix_spawnattr_t attributi;
    ::posix_spawn_file_actions_init(&azioni);
    ::posix_spawnattr_init(&attributi);
    ::posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&azioni, servo, 1);
    ::posix_spawn_file_actions_adddup2(&azioni, servo, 2);
    sigset_t predefiniti;
    // Ignored signals would survive exec, so all of them return to their default action.
    sigfillset(&predefiniti);
    ::posix_spawnattr_setsigdefault(&attributi, &predefiniti);
    sigset_t vuoto;
    sigemptyset(&vuoto);
    ::posix_spawnattr_setsigmask(&attributi, &vuoto);
    ::posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int errore = ::posix_spawn(&pid, eseguibile.c_str(), &azioni, &attributi, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&azioni);
    ::posix_spawnattr_destroy(&attributi);
    if (errore != 0) return false;
    pid_ = pid;
    pidfd_ = Descrittore(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    return true;   // the parent's copy of the terminal side closes with `lato`
}

std::string ProcessoInTerminale::leggi() {
    if (!terminale_.valido()) return {};
    // The wake pipe is checked first, so after chiudiLettura output still waiting in the terminal
    // is not returned. Its byte is never read, which makes later calls return empty too.
    pollfd attese[2] = {{terminale_.get(), POLLIN, 0}, {svegliaLeggi_.get(), POLLIN, 0}};
    for (;;) {
        const int n = ::poll(attese, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || attese[1].revents) return {};
        char buffer[bloccoLetturaByte];
        // Reaching this point means the terminal is what woke poll. A hang-up counts as well, and
        // then read hands over what is left or reports the end.
        const ssize_t letti = ::read(terminale_.get(), buffer, sizeof buffer);
        if (letti < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Once every holder of the terminal side has gone the kernel answers EIO.
        if (letti <= 0) return {};
        return std::string(buffer, static_cast<std::size_t>(letti));
    }
}

void ProcessoInTerminale::chiudiLettura() {
    if (svegliaScrivi_.valido()) {
        // This only writes a byte and closes no descriptor, so a poll under way in another thread
        // keeps valid numbers.
        const char c = 1;
        [[maybe_unused]] const auto scritti = ::write(svegliaScrivi_.get(), &c, 1);
    }
}

bool ProcessoInTerminale::attendi() {
    if (pid_ <= 0) return false;
    siginfo_t info{};
    // Wait without reaping, so a stop meanwhile still reaches the group by number.
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    // The lock is taken only after the wait; holding it earlier would keep ferma out for the whole
    // run. Under it, the kill, the reaping and `raccolto_` form one step for the other methods.
    std::lock_guard b(blocco_);
    // What the tool left running in its session would hold the terminal open:
    // it goes too, while the leader's number still names the group.
    ::kill(-pid_, SIGKILL);
    int stato = 0;
    while (::waitpid(pid_, &stato, 0) < 0 && errno == EINTR) {
    }
    raccolto_ = true;
    // The leader had already ended before the KILL above, so its status is unaffected: exit code 1
    // gives false, death by SIGTERM gives true.
    return WIFSIGNALED(stato);
}

void ProcessoInTerminale::ferma() {
    std::lock_guard b(blocco_);
    if (pid_ <= 0 || raccolto_) return;
    // The pidfd reaches the leader alone; the group signal that follows also covers the processes
    // it started there.
    if (pidfd_.valido()) ::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGTERM, nullptr, 0);
    ::kill(-pid_, SIGTERM);
}

}  // namespace velto
