/*
 * Finds the user's running processes and watches or signals single ones. A pid can be reused once
 * its process is gone, so GuardiaProcesso holds a pidfd, which stays tied to one process, and
 * signals go through it. processiDellUtente only takes a snapshot: a process may end while the
 * list is being built.
 */
#include "piattaforma/Istanze.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "piattaforma/Processi.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

int apriPidfd(std::int32_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// A copy that keeps others from attaching to it (Velto does, from its start)
// hides its program's link from the user's other processes: it is known by
// the absolute program path it was started with. Only for that refusal: a
// process gone or run from memory stays without a program.
fs::path programmaDichiarato(const TabellaProcessi& tabella, const fs::path& procRadice, int pid) {
    // The link is read again just for its error code, which tells a refusal from a process that is
    // gone.
    std::error_code ec;
    [[maybe_unused]] const auto link = fs::read_symlink(procRadice / std::to_string(pid) / "exe", ec);
    if (ec != std::errc::permission_denied) return {};
    const auto argomenti = tabella.argomenti(pid);
    // A relative name would depend on the other process's working folder, so it is not accepted.
    if (!argomenti || argomenti->empty() || !fs::path((*argomenti)[0]).is_absolute()) return {};
    const fs::path programma = (*argomenti)[0];
    const fs::path reale = fs::canonical(programma, ec);
    return ec ? programma : reale;
}

}  // namespace

std::vector<CopiaInCorso> processiDellUtente(const fs::path& procRadice) {
    std::vector<CopiaInCorso> copie;
    const TabellaProcessi tabella(procRadice);
    const auto elenco = tabella.elenco();
    if (!elenco) return copie;
    for (const int pid : *elenco) {
        if (!tabella.dellUtente(pid)) continue;
        CopiaInCorso c;
        c.pid = pid;
        const auto s = tabella.stato(pid);
        // A process whose state could not be read stays in the list, marked as not read.
        c.letta = s.has_value();
        if (s) {
            c.avvio = s->avvio;
            c.zombie = s->zombie();
        }
        c.eseguibile = tabella.eseguibile(pid).value_or("");
        if (c.eseguibile.empty()) c.eseguibile = programmaDichiarato(tabella, procRadice, pid);
        copie.push_back(std::move(c));
    }
    return copie;
}

std::uint64_t avvioDiQuestoProcesso() {
    const auto s = TabellaProcessi().stato(::getpid());
    return s ? s->avvio : 0;
}

// Signal 0 only checks. EPERM means the process exists but belongs to someone else; zero and
// negative pids would address groups of processes.
bool processoEsiste(std::int32_t pid) {
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool segnalaSeAvviatoA(std::int32_t pid, std::uint64_t avvio, int segnale) {
#ifdef SYS_pidfd_send_signal
    if (pid <= 0) return false;
    // The pidfd is opened before the start time is read. If the pid passes to another process in
    // between, the start time differs and nothing is sent; the other way round, the signal could
    // reach the newcomer.
    const GuardiaProcesso guardia(pid);
    if (!guardia.valida()) return false;
    const auto s = TabellaProcessi().stato(pid);
    if (!s || s->avvio != avvio || s->zombie()) return false;
    return ::syscall(SYS_pidfd_send_signal, guardia.descrittore(), segnale, nullptr, 0) == 0;
#else
    (void)pid, (void)avvio, (void)segnale;
    return false;
#endif
}

GuardiaProcesso::GuardiaProcesso(std::int32_t pid) {
    if (pid > 0) fd_ = Descrittore(apriPidfd(pid));
}

bool GuardiaProcesso::finito() const { return aspetta(std::chrono::milliseconds(0)); }

// A pidfd becomes readable when its process ends, so poll does the waiting; a limit of 0 only
// looks. Without a descriptor the answer is true at once.
bool GuardiaProcesso::aspetta(std::chrono::milliseconds limite) const {
    if (!fd_.valido()) return true;
    pollfd p{fd_.get(), POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, static_cast<int>(limite.count()));
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

bool GuardiaProcesso::termina(bool forza) const {
    if (!fd_.valido()) return false;
#ifdef SYS_pidfd_send_signal
    return ::syscall(SYS_pidfd_send_signal, fd_.get(), forza ? SIGKILL : SIGTERM, nullptr, 0) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

}  // namespace velto
