// Work run on many threads at once through the process's shared crew.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "motore/Analisi/Parallelo.h"

namespace velto {
namespace {

// Callers at once from several threads, each with runs that start a call of
// their own: every index is done once, and no run of a call is still going,
// or starts, once the call has returned.
TEST(Parallelo, OgniChiamataFinisceConLeSueCorse) {
    struct Chiamata {
        std::atomic<bool> finita{false};
        std::atomic<int> corse{0};
        std::atomic<int> fuoriTempo{0};
        std::vector<std::atomic<int>> fatti = std::vector<std::atomic<int>>(200);
    };
    constexpr int chiamanti = 6;
    std::vector<std::shared_ptr<Chiamata>> chiamate;
    for (int k = 0; k < chiamanti; ++k) chiamate.push_back(std::make_shared<Chiamata>());
    std::vector<std::thread> fili;
    for (int k = 0; k < chiamanti; ++k)
        fili.emplace_back([c = chiamate[k]] {
            std::atomic<std::size_t> prossimo{0};
            suPiuFili(5, [&] {
                if (c->finita) ++c->fuoriTempo;
                ++c->corse;
                for (std::size_t i; (i = prossimo.fetch_add(1)) < c->fatti.size();) {
                    std::atomic<int> dentro{0};
                    perOgniInParallelo(3, [&](std::size_t) { ++dentro; });
                    if (dentro == 3) ++c->fatti[i];
                }
                if (c->finita) ++c->fuoriTempo;
            });
            c->finita = true;
        });
    for (auto& f : fili) f.join();
    for (const auto& c : chiamate) {
        EXPECT_EQ(c->fuoriTempo, 0);
        EXPECT_GE(c->corse, 1);
        EXPECT_LE(c->corse, 5);
        for (const auto& f : c->fatti) EXPECT_EQ(f, 1);
    }
}

// A run that asks for more runs of its call gets them while the call lasts,
// each inside it; asked for outside a run, or after the caller's own run has
// ended, nothing is added and nothing runs late.
TEST(Parallelo, AltreCorseSoloDentroLaChiamata) {
    altriFiliPerQuestaChiamata(3);   // outside any call: nothing to join
    std::atomic<int> corse{0};
    std::atomic<bool> finita{false};
    std::atomic<int> fuoriTempo{0};
    bool tutte = false;
    suPiuFili(1, [&] {
        if (finita) ++fuoriTempo;
        if (++corse > 1) return;
        altriFiliPerQuestaChiamata(3);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (corse < 4 && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
        tutte = corse == 4;
    });
    finita = true;
    EXPECT_TRUE(tutte) << "the runs asked for did not all come";
    EXPECT_EQ(corse, 4);
    EXPECT_EQ(fuoriTempo, 0);
}

}  // namespace
}  // namespace velto
