#pragma once
// A serial queue on a thread of its own: work runs one item at a time, in the
// order given. The monitor's expensive readings run here, off the main thread.
//
// A forked child keeps the queue but not its thread, which lives only in the
// parent: every live queue starts afresh in the child, empty and with a thread
// of its own, so a child that reads the shared monitor does not wait forever on
// a thread that is not there.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace velto {

class CodaSeriale {
public:
    CodaSeriale();
    ~CodaSeriale();   // runs what is queued, then ends the thread
    CodaSeriale(const CodaSeriale&) = delete;
    CodaSeriale& operator=(const CodaSeriale&) = delete;

    void asincrona(std::function<void()> lavoro);
    // Runs `lavoro` on the queue and returns when it has run.
    void sincrona(const std::function<void()>& lavoro);

    // Fork handlers (internal): every live queue is held across a fork, and the
    // child gives each one a new thread.
    static void primaDelFork();
    static void dopoIlForkNelPadre();
    static void dopoIlForkNelFiglio();

private:
    struct Filo;
    static void gira(Filo& f);
    void avvia();
    std::unique_ptr<Filo> filo_;
};

}  // namespace velto
