#include "motore/Monitor/CodaSeriale.h"

#include <future>

namespace velto {

CodaSeriale::CodaSeriale() : filo_([this] { gira(); }) {}

CodaSeriale::~CodaSeriale() {
    {
        std::lock_guard b(blocco_);
        fine_ = true;
    }
    segnale_.notify_one();
    filo_.join();
}

void CodaSeriale::asincrona(std::function<void()> lavoro) {
    {
        std::lock_guard b(blocco_);
        lavori_.push_back(std::move(lavoro));
    }
    segnale_.notify_one();
}

void CodaSeriale::sincrona(const std::function<void()>& lavoro) {
    if (std::this_thread::get_id() == filo_.get_id()) return lavoro();
    std::promise<void> fatto;
    asincrona([&] {
        lavoro();
        fatto.set_value();
    });
    fatto.get_future().wait();
}

void CodaSeriale::gira() {
    std::unique_lock b(blocco_);
    for (;;) {
        segnale_.wait(b, [this] { return fine_ || !lavori_.empty(); });
        if (lavori_.empty()) return;
        auto lavoro = std::move(lavori_.front());
        lavori_.pop_front();
        b.unlock();
        lavoro();
        b.lock();
    }
}

}  // namespace velto
