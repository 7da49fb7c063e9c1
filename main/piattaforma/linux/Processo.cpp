/*
 * Runs child programs on Linux in two ways: eseguiProcesso blocks, collects the output and reports
 * how the run ended, while ProcessoFiglio hands the pipes to its owner and leaves stopping and
 * waiting to separate calls. Both start the child through lancia, which makes it the leader of a
 * new process group, so the negated pid reaches its descendants in that group as well. Stopping
 * and reaping are separate steps: fermaGruppo sends the signals, and a later waitpid collects the
 * status. The pid stays reserved for the child only until it is reaped, so signals by number
 * belong before that point.
 */
#include "piattaforma/Processo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace velto {
namespace {

using Orologio = std::chrono::steady_clock;
constexpr auto graziaTerminazione = std::chrono::milliseconds(500);

// A value of -1 marks an end that is closed or was never opened, which lets chiudi run more than
// once without closing a number twice. Code that closes one end by hand and calls chiudi later
// must set that end to -1 itself.
struct Tubo {
    int leggi = -1;
    int scrivi = -1;
    bool apri() {
        int fd[2];
        // Close-on-exec is set as the pipe is created, so a child started meanwhile by another
        // thread can't inherit the write end and hold back end of file.
        if (pipe2(fd, O_CLOEXEC) != 0) return false;
        leggi = fd[0];
        scrivi = fd[1];
        return true;
    }
    void chiudi() {
        if (leggi >= 0) close(leggi);
        if (scrivi >= 0) close(scrivi);
        leggi = scrivi = -1;
    }
};

// The pointers lead into the strings of `testi`, so that vector must outlive the result and stay
// unchanged while it is in use. The closing null is what exec uses to find the end of the list.
std::vector<char*> puntatori(std::vector<std::string>& testi) {
    std::vector<char*> p;
    p.reserve(testi.size() + 1);
    for (auto& t : testi) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

// Spawns the child; output goes to `uscita`, error to `errore` (may be the same pipe).
int lancia(const RichiestaProcesso& r, int uscita, int errore) {
    posix_spawn_file_actions_t azioni;
    posix_spawnattr_t attributi;
    posix_spawn_file_actions_init(&azioni);
    posix_spawnattr_init(&attributi);
    // Input comes from /dev/null, so a child that reads it sees end of file at once instead of
    // taking input from the parent's terminal.
    posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&azioni, uscita, 1);
    if (r.erroreNelNulla) posix_spawn_file_actions_addopen(&azioni, 2, "/dev/null", O_WRONLY, 0);
    else posix_spawn_file_actions_adddup2(&azioni, errore, 2);
    if (r.cartella) posix_spawn_file_actions_addchdir_np(&azioni, r.cartella->c_str());
    // Duplicated from a number above the ones handed on, so that the copies
    // at 3 and 4 lose their close-on-exec flag whatever numbers the
    // descriptors had here, and neither is overwritten before it is copied.
    Descrittore tre(r.descrittoreTre >= 0 ? ::fcntl(r.descrittoreTre, F_DUPFD_CLOEXEC, 10) : -1);
    Descrittore quattro(r.descrittoreQuattro >= 0 ? ::fcntl(r.descrittoreQuattro, F_DUPFD_CLOEXEC, 10) : -1);
    if (tre.valido()) posix_spawn_file_actions_adddup2(&azioni, tre.get(), 3);
    if (quattro.valido()) posix_spawn_file_actions_adddup2(&azioni, quattro.get(), 4);

    sigset_t vuoto, predefiniti;
    sigemptyset(&vuoto);
    sigemptyset(&predefiniti);
    // An ignored signal stays ignored across exec, and a blocked one stays blocked. Resetting both
    // gives the child ordinary behaviour, such as dying of SIGPIPE, whatever the parent had set.
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGQUIT}) sigaddset(&predefiniti, s);
    posix_spawnattr_setsigmask(&attributi, &vuoto);
    posix_spawnattr_setsigdefault(&attributi, &predefiniti);
    // Group 0 means a new group numbered like the child's own pid. The kill(-pid, ...) calls in
    // this file depend on it.
    posix_spawnattr_setpgroup(&attributi, 0);
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                             POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv;
    argv.push_back(r.nomeZero.empty() ? r.eseguibile.string() : r.nomeZero);
    argv.insert(argv.end(), r.argomenti.begin(), r.argomenti.end());
    auto pArgv = puntatori(argv);
    // An absent `ambiente` passes on the parent's environment, while a present but empty one gives
    // the child no variables at all. The copy has to live until posix_spawn returns, because pEnv
    // points into it.
    std::vector<std::string> env = r.ambiente.value_or(std::vector<std::string>{});
    auto pEnv = puntatori(env);

    pid_t pid = -1;
    // posix_spawn returns the error number itself rather than setting errno, and it takes the path
    // as given, with no search through PATH.
    const int err = posix_spawn(&pid, r.eseguibile.c_str(), &azioni, &attributi, pArgv.data(),
                                r.ambiente ? pEnv.data() : environ);
    posix_spawn_file_actions_destroy(&azioni);
    posix_spawnattr_destroy(&attributi);
    if (err != 0) return -1;
    // The child may already be running when its niceness changes. A failure here is ignored and
    // the child keeps the priority it inherited.
    if (r.nice != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(pid), r.nice);
    return pid;
}

// `stato` has two meanings, told apart by `segnale`: exit code 3 gives 3 with `segnale` untouched,
// death by SIGKILL gives 9 with `segnale` true.
void decodificaStato(int stato, EsitoProcesso& e) {
    if (WIFEXITED(stato)) e.stato = WEXITSTATUS(stato);
    else if (WIFSIGNALED(stato)) { e.stato = WTERMSIG(stato); e.segnale = true; }
}

// TERM to the group, then KILL once the grace is over or the leader is gone.
void fermaGruppo(pid_t pid, std::chrono::milliseconds grazia) {
    kill(-pid, SIGTERM);
    const auto fine = Orologio::now() + grazia;
    while (Orologio::now() < fine) {
        // Signal 0 delivers nothing and only tests whether the group can still be signalled. If it
        // can't, a later KILL would have no effect either.
        if (kill(-pid, 0) != 0) return;
        int st;
        if (waitpid(pid, &st, WNOHANG | WNOWAIT) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
}

// Whether a stop asked now comes too late: the output says the run went past
// the point where stopping is still the requester's choice, or the group can
// no longer be signalled by this process (it runs as another user).
bool oltreIlPuntoFermabile(const RichiestaProcesso& r, const std::string& uscita, pid_t pid) {
    // The search runs over all the output kept so far, not just the latest piece, so a marker
    // split between two reads is still found.
    if (!r.fermabileFinoA.empty() && uscita.find(r.fermabileFinoA) != std::string::npos) return true;
    return kill(-pid, 0) != 0 && errno == EPERM;
}

}  // namespace

std::vector<std::string> ambienteDelProcesso() {
    std::vector<std::string> voci;
    for (char** v = environ; v && *v; ++v) voci.emplace_back(*v);
    return voci;
}

// These are signals that normally come from a fault in the program itself. SIGKILL and SIGTERM are
// left out because they usually come from outside.
bool segnaleDiGuasto(int segnale) {
    switch (segnale) {
        case SIGABRT:
        case SIGSEGV:
        case SIGBUS:
        case SIGILL:
        case SIGFPE:
        case SIGSYS:
        case SIGTRAP: return true;
        default: return false;
    }
}

// The check on `segnale` comes before the number is interpreted: an exit code of 11 is no crash,
// though SIGSEGV is also 11 on common Linux machines. Runs ended by the deadline or by request
// don't count, whatever signal finished them.
bool finitoPerGuasto(const EsitoProcesso& e) {
    return e.avviato && e.segnale && !e.scaduto && !e.fermato && segnaleDiGuasto(e.stato);
}

EsitoProcesso eseguiProcesso(const RichiestaProcesso& r) {
    EsitoProcesso e;
    Tubo uscita, errore;
    if (!uscita.apri()) return e;
    if (!r.erroreInUscita && !errore.apri()) { uscita.chiudi(); return e; }
    const pid_t pid = lancia(r, uscita.scrivi, r.erroreInUscita ? uscita.scrivi : errore.scrivi);
    // The parent must drop its write ends, or the reads below would never reach end of file.
    // Setting them to -1 keeps the later chiudi from closing the numbers again.
    close(uscita.scrivi); uscita.scrivi = -1;
    if (errore.scrivi >= 0) { close(errore.scrivi); errore.scrivi = -1; }
    if (pid < 0) { uscita.chiudi(); errore.chiudi(); return e; }
    e.avviato = true;

    const auto scadenza = r.limite ? std::optional(Orologio::now() + *r.limite) : std::nullopt;
    bool gruppoFermato = false;
    char buffer[65536];
    // Returns true when the descriptor is finished, by end of file or a real error, and false when
    // reading should go on.
    auto raccogli = [&](int fd, std::string& dove, bool eErrore) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return n == 0 || (errno != EINTR && errno != EAGAIN);
        const std::string_view pezzo(buffer, static_cast<std::size_t>(n));
        if (eErrore && r.suErrore) r.suErrore(pezzo);
        if (!eErrore && r.suUscita) r.suUscita(pezzo);
        // The callbacks above receive the whole piece; only the stored copy is capped. With
        // massimoByte 10 and 8 bytes stored, a piece of 5 leaves posto at 2: two bytes are
        // appended and `troncato` is set. A piece of exactly 2 fits and sets nothing. Reading
        // continues past the cap so that the child doesn't block on a full pipe.
        const std::size_t posto = r.massimoByte > dove.size() ? r.massimoByte - dove.size() : 0;
        if (pezzo.size() > posto) e.troncato = true;
        dove.append(pezzo.substr(0, std::min(posto, pezzo.size())));
        return false;
    };

    const bool fermabile = r.fermati || r.fermaQuando;
    while (uscita.leggi >= 0 || errore.leggi >= 0) {
        if (!gruppoFermato) {
            const bool scaduto = scadenza && Orologio::now() >= *scadenza;
            // Once a request has been judged too late it is not looked at again, and fermaQuando
            // is no longer called. The deadline still applies.
            bool fermato = !e.fermataTardi && ((r.fermati && r.fermati->load()) || (r.fermaQuando && r.fermaQuando()));
            if (fermato && !scaduto && oltreIlPuntoFermabile(r, e.uscita, pid)) {
                e.fermataTardi = true;
                fermato = false;
            }
            if (scaduto || fermato) {
                e.scaduto = scaduto;
                // If the deadline and a request fall in the same round, the deadline wins, so
                // `scaduto` and `fermato` are never both true.
                e.fermato = fermato && !scaduto;
                fermaGruppo(pid, graziaTerminazione);
                gruppoFermato = true;
                // A grandchild outside the group may still hold the pipe: stop reading.
                break;
            }
        }
        pollfd fds[2];
        nfds_t n = 0;
        if (uscita.leggi >= 0) fds[n++] = {uscita.leggi, POLLIN, 0};
        if (errore.leggi >= 0) fds[n++] = {errore.leggi, POLLIN, 0};
        // With a deadline or a way to stop, poll wakes at least every 50 ms so the checks above
        // run even if the child is silent. Otherwise it sleeps until there is output or a pipe
        // closes.
        const int attesa = (scadenza || fermabile) ? 50 : -1;
        // After EINTR the loop below finds revents still at the zero set above, so nothing is read
        // and the round simply starts again.
        if (poll(fds, n, attesa) < 0 && errno != EINTR) break;
        for (nfds_t i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // A pipe that has ended is set to -1 and left out of the next poll; when both are -1
            // the outer loop stops.
            const bool eUscita = fds[i].fd == uscita.leggi;
            Tubo& t = eUscita ? uscita : errore;
            if (raccogli(t.leggi, eUscita ? e.uscita : e.errore, !eUscita)) { close(t.leggi); t.leggi = -1; }
        }
    }
    uscita.chiudi();
    errore.chiudi();
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0 && errno == EINTR) {}
    decodificaStato(stato, e);
    if (gruppoFermato) kill(-pid, SIGKILL);  // whatever of the group is left
    return e;
}

ProcessoFiglio::~ProcessoFiglio() {
    // The stop has to come first, since attendi alone would block until the child chose to end.
    if (inCorso()) { ferma(); attendi(); }
}

// The error pipe is opened even when errors are joined to the output. In that case nobody keeps
// its write end, so a reader of it gets end of file immediately.
bool ProcessoFiglio::avvia(const RichiestaProcesso& r) {
    Tubo uscita, errore;
    if (!uscita.apri()) return false;
    if (!errore.apri()) { uscita.chiudi(); return false; }
    pid_ = lancia(r, uscita.scrivi, r.erroreInUscita ? uscita.scrivi : errore.scrivi);
    close(uscita.scrivi);
    close(errore.scrivi);
    if (pid_ < 0) { close(uscita.leggi); close(errore.leggi); return false; }
    uscita_ = Descrittore(uscita.leggi);
    errore_ = Descrittore(errore.leggi);
    // The child hasn't been reaped yet, so its pid can't have passed to another process when the
    // pidfd is opened. From then on the descriptor keeps referring to this child.
    descrittoreProcesso_ = Descrittore(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
    finito_ = false;
    return true;
}

// Signals the child alone through the pidfd, unlike ferma, which addresses the group by number.
// Nothing is waited for: true means only that the signal was sent.
bool ProcessoFiglio::chiediFermata() const {
    if (descrittoreProcesso_.get() < 0) return false;
    return syscall(SYS_pidfd_send_signal, descrittoreProcesso_.get(), SIGTERM, nullptr, 0) == 0;
}

bool ProcessoFiglio::forzaFermata() const {
    if (descrittoreProcesso_.get() < 0) return false;
    return syscall(SYS_pidfd_send_signal, descrittoreProcesso_.get(), SIGKILL, nullptr, 0) == 0;
}

bool ProcessoFiglio::finisceEntro(std::chrono::milliseconds limite) const {
    if (descrittoreProcesso_.get() < 0) return true;
    // A pidfd becomes readable when the process ends, even before it is reaped, so this wait
    // leaves the status for attendi.
    pollfd p{descrittoreProcesso_.get(), POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, static_cast<int>(limite.count()));
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

void ProcessoFiglio::aspettaFineSenzaRaccogliere() const {
    if (pid_ <= 0 || finito_) return;
    siginfo_t info{};
    // WNOWAIT leaves the ended child unreaped: its pid stays reserved and attendi can still
    // collect the status.
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

void ProcessoFiglio::ferma(std::chrono::milliseconds grazia) {
    if (pid_ > 0 && !finito_) fermaGruppo(pid_, grazia);
}

int ProcessoFiglio::attendi(bool* perSegnale) {
    // Reaping works once. Later calls skip this block and return the stored result, instead of
    // waiting on a pid that may by then belong to another process.
    if (pid_ > 0 && !finito_) {
        int stato = 0;
        while (waitpid(pid_, &stato, 0) < 0 && errno == EINTR) {}
        EsitoProcesso e;
        decodificaStato(stato, e);
        stato_ = e.stato;
        segnale_ = e.segnale;
        finito_ = true;
    }
    if (perSegnale) *perSegnale = segnale_;
    return stato_;
}

}  // namespace velto
