#include "motore/Monitor/CodaSeriale.h"

#include <future>
#include <set>

#include "piattaforma/QuestoProcesso.h"

namespace velto {

// Lock, signal and thread together, so that a forked child can replace them
// whole: the parent's thread is gone there, and its lock and signal may still
// record it as their holder or waiter.
struct CodaSeriale::Filo {
    std::mutex blocco;
    std::condition_variable segnale;
    std::deque<std::function<void()>> lavori;
    bool fine = false;
    std::thread filo;   // started with the first work, so a child that never queues starts none

    void avviaSeFermo() {
        if (!filo.joinable()) filo = std::thread([this] { gira(*this); });
    }
};

namespace {

std::mutex& bloccoCode() {
    static auto* b = new std::mutex();   // never released: queues may outlive statics
    return *b;
}

std::set<CodaSeriale*>& code() {
    static auto* c = new std::set<CodaSeriale*>();
    return *c;
}

void registraGestoriFork() {
    static const bool fatto = [] {
        allaBiforcazione(&CodaSeriale::primaDelFork, &CodaSeriale::dopoIlForkNelPadre,
                       &CodaSeriale::dopoIlForkNelFiglio);
        return true;
    }();
    (void)fatto;
}

}  // namespace

CodaSeriale::CodaSeriale() {
    registraGestoriFork();
    std::lock_guard b(bloccoCode());
    avvia();
    code().insert(this);
}

CodaSeriale::~CodaSeriale() {
    {
        std::lock_guard b(bloccoCode());
        code().erase(this);
    }
    {
        std::lock_guard b(filo_->blocco);
        filo_->fine = true;
        if (filo_->lavori.empty() && !filo_->filo.joinable()) return;
        filo_->avviaSeFermo();
    }
    filo_->segnale.notify_one();
    filo_->filo.join();
}

void CodaSeriale::avvia() { filo_ = std::make_unique<Filo>(); }

void CodaSeriale::asincrona(std::function<void()> lavoro) {
    {
        std::lock_guard b(filo_->blocco);
        filo_->lavori.push_back(std::move(lavoro));
        filo_->avviaSeFermo();
    }
    filo_->segnale.notify_one();
}

void CodaSeriale::sincrona(const std::function<void()>& lavoro) {
    if (std::this_thread::get_id() == filo_->filo.get_id()) return lavoro();
    std::promise<void> fatto;
    asincrona([&] {
        lavoro();
        fatto.set_value();
    });
    fatto.get_future().wait();
}

void CodaSeriale::gira(Filo& f) {
    std::unique_lock b(f.blocco);
    for (;;) {
        f.segnale.wait(b, [&f] { return f.fine || !f.lavori.empty(); });
        if (f.lavori.empty()) return;
        auto lavoro = std::move(f.lavori.front());
        f.lavori.pop_front();
        b.unlock();
        lavoro();
        b.lock();
    }
}

// Holding every queue's lock across the fork leaves no queue half-changed in
// the child. A job never holds its queue's lock while it runs, so it cannot be
// waiting here for the list of queues.
void CodaSeriale::primaDelFork() {
    bloccoCode().lock();
    for (CodaSeriale* c : code()) c->filo_->blocco.lock();
}

void CodaSeriale::dopoIlForkNelPadre() {
    for (CodaSeriale* c : code()) c->filo_->blocco.unlock();
    bloccoCode().unlock();
}

// The child has only the thread that forked. The old lock, signal, thread
// handle and queued work are left behind on purpose: the thread they name is
// not in this process, and the work queued before the fork belongs to the
// parent, which still runs it (run here too, it would be done twice). The
// child's queue starts empty, on a thread that starts with its first work.
void CodaSeriale::dopoIlForkNelFiglio() {
    for (CodaSeriale* c : code()) {
        (void)c->filo_.release();
        c->avvia();
    }
    bloccoCode().unlock();
}

}  // namespace velto
