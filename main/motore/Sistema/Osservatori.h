#pragma once
// The observers of one model: each gets a token to stop with, and all of them
// are told after every change, in the order they came.
#include <functional>
#include <map>
#include <utility>

namespace velto {

class Osservatori {
public:
    int aggiungi(std::function<void()> osservatore) {
        const int gettone = prossimo_++;
        elenco_[gettone] = std::move(osservatore);
        return gettone;
    }
    void togli(int gettone) { elenco_.erase(gettone); }
    // Tells a copy of the list: an observer may stop observing while it is told.
    void avvisa() const {
        const auto copia = elenco_;
        for (const auto& [gettone, osservatore] : copia)
            if (osservatore) osservatore();
    }

private:
    std::map<int, std::function<void()>> elenco_;
    int prossimo_ = 1;
};

}  // namespace velto
