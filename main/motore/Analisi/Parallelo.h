#pragma once
// The ways the analysis runs work beside itself: a group of tasks that a
// waiter can wait for (with or without a limit), a piece of work run on many
// threads at once, and a loop whose iterations run on the process's cores.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace velto {

// Counts the tasks inside; a wait ends when none is left.
class GruppoLavori {
public:
    void entra();
    void esci();
    // True when the group emptied; false when the limit passed first.
    bool attendi(std::chrono::duration<double> limite);
    void attendi();

private:
    std::mutex lucchetto_;
    std::condition_variable vuoto_;
    int dentro_ = 0;
};

// Runs `lavoro` on a thread of its own inside `gruppo` (entered now, left when
// it ends); on this one, before returning, when no thread can be started.
// `custode` keeps the group's owner alive for a task that may outlast a
// timed-out wait.
void avviaNelGruppo(GruppoLavori& gruppo, std::function<void()> lavoro, std::shared_ptr<const void> custode = {});

// Runs `lavora` on up to `fili` threads at once, this one among them, and
// returns when every run of it has ended. The others come from the process's
// crew of threads, made when first needed and kept for every later call, so
// the walks of one run share the same threads (and their memory arenas)
// rather than each starting and ending its own; the crew holds at most a few
// threads per core, and a call that finds none free runs with fewer. So
// `lavora` must finish the work with any number of runs, one alone included,
// and a run that starts once the work is done must return at once.
void suPiuFili(unsigned fili, const std::function<void()>& lavora);
// Called from a run of `suPiuFili`'s `lavora`: up to `quanti` more runs of the
// same call join it (the crew permitting); nothing once the caller's own run
// has ended, nor outside such a run.
void altriFiliPerQuestaChiamata(unsigned quanti);

// Calls `lavoro(i)` for every i below `quanti`, spread over the process's
// cores; returns when all have run.
void perOgniInParallelo(std::size_t quanti, const std::function<void(std::size_t)>& lavoro);

// How the crew starts a thread of its own, detached: false when the system
// refuses one (no memory for its stack, the process's limit of tasks). The
// crew then works with the threads it has, and tries again when a later call
// asks for more. `avviaFiloStaccato` is the system's way; another is given
// only before the crew's first call.
using AvvioFilo = std::function<bool(std::function<void()>)>;
bool avviaFiloStaccato(std::function<void()> corpo);
// `lavoro` on a thread of its own, detached; on this one, before returning,
// when the system gives no thread: late rather than never, and never an
// exception for the caller (the window above all).
void suUnFiloOQui(std::function<void()> lavoro);
void impostaAvvioFiliSquadra(AvvioFilo avvio);

}  // namespace velto
