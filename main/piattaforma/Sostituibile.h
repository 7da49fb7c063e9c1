#pragma once
// A process-wide service that tests (or the interface, once it exists) can
// replace: the clock, the places, the main-thread executor. Readers take the
// current one through one atomic pointer; every object ever installed stays
// alive, so a reference handed out earlier never dangles.
#include <atomic>
#include <list>
#include <memory>
#include <mutex>

namespace velto {

template <class T>
class Sostituibile {
public:
    using Fabbrica = std::shared_ptr<T> (*)();
    explicit Sostituibile(Fabbrica predefinito) : predefinito_(predefinito) {}

    T& attuale() {
        if (T* v = attuale_.load(std::memory_order_acquire)) return *v;
        std::lock_guard g(blocco_);
        if (!attuale_.load(std::memory_order_relaxed)) installa(predefinito_());
        return *attuale_.load(std::memory_order_relaxed);
    }

    // Null brings the default back, made anew at the next use. Returns the one
    // it replaces (null when none was in use), so a caller can put it back later.
    std::shared_ptr<T> imposta(std::shared_ptr<T> nuovo) {
        std::lock_guard g(blocco_);
        std::shared_ptr<T> prima = attuale_.load(std::memory_order_relaxed) ? tenuti_.back() : nullptr;
        if (nuovo) installa(std::move(nuovo));
        else attuale_.store(nullptr, std::memory_order_release);
        return prima;
    }

private:
    void installa(std::shared_ptr<T> v) {
        attuale_.store(tenuti_.emplace_back(std::move(v)).get(), std::memory_order_release);
    }

    Fabbrica predefinito_;
    std::mutex blocco_;
    std::list<std::shared_ptr<T>> tenuti_;
    std::atomic<T*> attuale_{nullptr};
};

}  // namespace velto
