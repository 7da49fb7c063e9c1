#pragma once
// The folders still waiting to be read by a parallel walk, shared by its
// threads. Kept newest first, so a walk goes deep before wide and few
// folders stay open at once. A thread takes one folder, reads it, and hands
// back the subfolders it found; the walk ends when nothing waits and no
// thread is reading.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velto::cartelle {

template <typename Lavoro>
class PilaCartelle {
public:
    // Before the threads start; the last one added is taken first.
    void aggiungi(Lavoro l) { attesa_.push_back(std::move(l)); }

    // Waits for a folder; false once the walk has ended. `preso` runs under
    // the lock, so what it tells comes in the order the folders were taken.
    template <typename Preso>
    bool prendi(Lavoro& l, Preso&& preso) {
        std::unique_lock b(lucchetto_);
        pronto_.wait(b, [this] { return !attesa_.empty() || inCorso_ == 0; });
        if (attesa_.empty()) return false;
        l = std::move(attesa_.back());
        attesa_.pop_back();
        ++inCorso_;
        preso(l);
        return true;
    }
    bool prendi(Lavoro& l) {
        return prendi(l, [](const Lavoro&) {});
    }

    // The folder taken is done; `nuovi` (emptied) are its subfolders to read.
    void consegna(std::vector<Lavoro>& nuovi) {
        std::lock_guard b(lucchetto_);
        --inCorso_;
        for (auto& n : nuovi) attesa_.push_back(std::move(n));
        if (nuovi.size() == 1) pronto_.notify_one();
        else if (!nuovi.empty() || (inCorso_ == 0 && attesa_.empty())) pronto_.notify_all();
        nuovi.clear();
    }

private:
    std::mutex lucchetto_;
    std::condition_variable pronto_;
    std::vector<Lavoro> attesa_;
    std::size_t inCorso_ = 0;
};

// Runs `lavora` on `fili` threads, this one among them, and returns when all have ended.
template <typename Lavora>
void suPiuFili(unsigned fili, Lavora&& lavora) {
    std::vector<std::thread> altri;
    for (unsigned k = 1; k < fili; ++k) altri.emplace_back([&lavora] { lavora(); });
    lavora();
    for (auto& t : altri) t.join();
}

}  // namespace velto::cartelle
