#pragma once
// The two ways the analysis runs work beside itself: a group of tasks that a
// waiter can wait for (with or without a limit), and a loop whose iterations
// run on the machine's cores.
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
// it ends). `custode` keeps the group's owner alive for a task that may outlast
// a timed-out wait.
void avviaNelGruppo(GruppoLavori& gruppo, std::function<void()> lavoro, std::shared_ptr<const void> custode = {});

// Calls `lavoro(i)` for every i below `quanti`, spread over the machine's
// cores; returns when all have run.
void perOgniInParallelo(std::size_t quanti, const std::function<void(std::size_t)>& lavoro);

}  // namespace velto
