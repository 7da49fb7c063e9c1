#pragma once
// The folders still waiting to be read by a parallel walk. Each thread keeps
// the subfolders it finds in a stack of its own and reads the newest first,
// so a walk goes deep before wide, few folders stay open at once and the
// threads seldom meet. A thread that runs out waits at the shared stack; the
// others, seeing one wait, hand it the older half of theirs (the folders
// highest in the tree, so the most work), so every thread stays busy until
// the last folder. The walk ends when nothing waits and no thread is reading;
// a thread that comes after that finds it ended. The threads are those of
// `suPiuFili` (Parallelo.h).
// A walk the page cache answers keeps only as many threads as its cores use
// well; once a thread sees that it read the disk, `riserve` more threads join
// it, so a cold disk has more reads waiting while the threads sleep on it.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "motore/Analisi/Parallelo.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto::cartelle {

template <typename Lavoro>
class PilaCartelle {
public:
    // One thread's own folders; made by the thread, empty when it asks for more.
    class Mie {
        friend class PilaCartelle;
        std::vector<Lavoro> pila_;
        bool occupato_ = false;
        std::uint64_t letti_ = blocchiLettiDaQuestoFilo();   // what the thread had read from the disk when it came
        unsigned cartelle_ = 0;
    };

    explicit PilaCartelle(unsigned riserve = 0) : riserve_(riserve) {}

    // Before the threads start; the last one added is taken first, after
    // every folder the threads found.
    void aggiungi(Lavoro l) { comuni_.push_back(std::move(l)); }

    // The thread's next folder: its own newest, else one from the shared
    // stack, waiting for it; false once the walk has ended. `preso` runs
    // under the lock for a folder of the shared stack, so what it tells
    // comes in the order those folders were taken.
    template <typename Preso>
    bool prendi(Mie& mie, Lavoro& l, Preso&& preso) {
        if (!mie.pila_.empty()) {
            l = std::move(mie.pila_.back());
            mie.pila_.pop_back();
            return true;
        }
        std::unique_lock b(lucchetto_);
        if (mie.occupato_) {
            mie.occupato_ = false;
            if (--occupati_ == 0 && comuni_.empty()) pronto_.notify_all();
        }
        if (comuni_.empty() && occupati_ != 0) {
            affamati_.fetch_add(1, std::memory_order_relaxed);
            pronto_.wait(b, [this] { return !comuni_.empty() || occupati_ == 0; });
            affamati_.fetch_sub(1, std::memory_order_relaxed);
        }
        if (comuni_.empty()) return false;
        l = std::move(comuni_.back());
        comuni_.pop_back();
        mie.occupato_ = true;
        ++occupati_;
        preso(l);
        return true;
    }
    bool prendi(Mie& mie, Lavoro& l) {
        return prendi(mie, l, [](const Lavoro&) {});
    }

    // The folder taken is done; `nuovi` (emptied) are its subfolders to read.
    void consegna(Mie& mie, std::vector<Lavoro>& nuovi) {
        // Now and then (the count is one system call): did this thread read the disk?
        if (riserve_ > 0 && ++mie.cartelle_ % controlloDiscoOgni == 0 && !disco_.load(std::memory_order_relaxed) &&
            blocchiLettiDaQuestoFilo() > mie.letti_ && !disco_.exchange(true))
            altriFiliPerQuestaChiamata(riserve_);
        for (auto& n : nuovi) mie.pila_.push_back(std::move(n));
        nuovi.clear();
        if (mie.pila_.size() < 2 || affamati_.load(std::memory_order_relaxed) == 0) return;
        const auto meta = mie.pila_.begin() + static_cast<std::ptrdiff_t>(mie.pila_.size() / 2);
        {
            std::lock_guard b(lucchetto_);
            comuni_.insert(comuni_.end(), std::make_move_iterator(mie.pila_.begin()), std::make_move_iterator(meta));
        }
        mie.pila_.erase(mie.pila_.begin(), meta);
        pronto_.notify_all();
    }

private:
    static constexpr unsigned controlloDiscoOgni = 8;

    const unsigned riserve_;
    std::atomic<bool> disco_{false};
    std::mutex lucchetto_;
    std::condition_variable pronto_;
    std::vector<Lavoro> comuni_;
    std::size_t occupati_ = 0;             // threads holding a folder of the walk
    std::atomic<unsigned> affamati_{0};    // threads waiting at the shared stack
};

}  // namespace velto::cartelle
