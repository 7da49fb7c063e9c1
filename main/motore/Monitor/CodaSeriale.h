#pragma once
// A serial queue on a thread of its own: work runs one item at a time, in the
// order given. The monitor's expensive readings run here, off the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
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

private:
    void gira();
    std::mutex blocco_;
    std::condition_variable segnale_;
    std::deque<std::function<void()>> lavori_;
    bool fine_ = false;
    std::thread filo_;
};

}  // namespace velto
