#pragma once
// Running a program: posix_spawn with argv (never a shell), standard input from
// /dev/null, every descriptor of ours closed in the child, a process group of
// its own so that stopping it stops everything it started.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/Descrittore.h"

namespace velto {

struct RichiestaProcesso {
    std::filesystem::path eseguibile;            // absolute path, run as is
    std::vector<std::string> argomenti;          // after argv[0]
    std::string nomeZero;                        // argv[0]; the executable's path when empty
    bool erroreInUscita = true;                  // standard error into the same pipe as the output
    bool erroreNelNulla = false;                 // standard error to /dev/null (a child read only by its output)
    std::optional<std::chrono::milliseconds> limite;   // stop the whole group after this long
    std::optional<std::filesystem::path> cartella;     // working folder
    std::optional<std::vector<std::string>> ambiente;  // NAME=value; this process's own when absent
    std::size_t massimoByte = static_cast<std::size_t>(-1);  // output kept; the rest is read and dropped
    const std::atomic<bool>* fermati = nullptr;  // set by another thread to stop the run
    std::function<bool()> fermaQuando;           // also stops the run once true (polled)
    // A stop asked once the output holds this text, or once the group may no
    // longer be signalled (it runs as another user now), no longer stops the
    // run: it goes to its end and its output is read whole.
    std::string fermabileFinoA;
    int nice = 0;                                // added to the child's priority
    // Called with each chunk of standard error as it arrives (when kept apart).
    std::function<void(std::string_view)> suErrore;
    // Called with each chunk of standard output as it arrives (kept or not).
    std::function<void(std::string_view)> suUscita;
    // Descriptors of ours the child gets as its descriptors 3 and 4 (the
    // only ones besides its standard three); none when negative.
    int descrittoreTre = -1;
    int descrittoreQuattro = -1;
};

struct EsitoProcesso {
    bool avviato = false;
    int stato = -1;            // exit status, or the signal number when killed; -1 when not started
    bool segnale = false;      // ended by a signal
    bool scaduto = false;      // the deadline passed and the group was stopped
    bool fermato = false;      // stopped on request
    bool fermataTardi = false; // a stop was asked when the run could no longer be stopped; it went on
    bool troncato = false;     // output beyond massimoByte was dropped
    std::string uscita;        // raw bytes
    std::string errore;        // raw bytes of standard error when kept apart
};

// A child ended by this signal crashed (an assertion, a bad access, a
// forbidden system call) rather than being stopped by anyone.
bool segnaleDiGuasto(int segnale);
// The child ended on a crash of its own, not on the deadline or a stop.
bool finitoPerGuasto(const EsitoProcesso& esito);

// This process's environment as NAME=value entries, to hand a child a filtered copy.
std::vector<std::string> ambienteDelProcesso();

// Blocks until the program has closed its output and exited, or until the
// deadline or the stop request ends its whole process group (TERM, then KILL
// after a short grace).
EsitoProcesso eseguiProcesso(const RichiestaProcesso& richiesta);

// A child that runs while its owner reads it: the analysis and scan children.
class ProcessoFiglio {
public:
    ProcessoFiglio() = default;
    ~ProcessoFiglio();  // stops the group if still running
    ProcessoFiglio(const ProcessoFiglio&) = delete;
    ProcessoFiglio& operator=(const ProcessoFiglio&) = delete;

    // Starts the program with output and error on two pipes. False when it could not start.
    bool avvia(const RichiestaProcesso& richiesta);
    int pid() const { return pid_; }
    int descrittoreUscita() const { return uscita_.get(); }
    int descrittoreErrore() const { return errore_.get(); }
    // TERM to the group, KILL after the grace.
    void ferma(std::chrono::milliseconds grazia = std::chrono::milliseconds(500));
    // SIGTERM to the child alone, through its process descriptor: once the
    // child has been waited for, nothing is sent (its pid may belong to
    // another process by then). False when nothing was sent. Any thread.
    bool chiediFermata() const;
    // SIGKILL to the child alone, through the same descriptor: for a child
    // that did not take the stop. False when nothing was sent. Any thread.
    bool forzaFermata() const;
    // Waits at most `limite` for the child to end, without reaping it (the
    // reader still waits for it); true once it ended. Any thread.
    bool finisceEntro(std::chrono::milliseconds limite) const;
    // Waits, however long, for the child to end without reaping it, so its
    // number cannot pass to another process before attendi. Any thread.
    void aspettaFineSenzaRaccogliere() const;
    // Waits for the exit; the status as in EsitoProcesso.
    int attendi(bool* perSegnale = nullptr);
    bool inCorso() const { return pid_ > 0 && !finito_; }

private:
    int pid_ = -1;
    Descrittore uscita_;
    Descrittore errore_;
    Descrittore descrittoreProcesso_;   // pidfd, from the start on
    bool finito_ = false;
    int stato_ = -1;
    bool segnale_ = false;
};

}  // namespace velto
