#include "motore/AiutanteVelto/Pianificatore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "supporto/ProcessiDiProva.h"


namespace velto {
namespace {

using namespace std::chrono_literals;

// Each work is handed on once its own pause is over, the nearest first,
// whatever the order they were asked in.
TEST(PianificatoreConFilo, OgniLavoroAllaFineDellaSuaPausa) {
    PianificatoreConFilo p;
    std::mutex m;
    std::vector<int> fatti;
    const auto segna = [&](int n) {
        return [&, n] {
            std::lock_guard g(m);
            fatti.push_back(n);
        };
    };
    p.dopo(150ms, segna(3));
    p.dopo(10ms, segna(1));
    p.dopo(60ms, segna(2));
    prova::aspettaChe([&] {
        std::lock_guard g(m);
        return fatti.size() == 3;
    }, 30s);
    std::lock_guard g(m);

    EXPECT_EQ(fatti, (std::vector<int>{1, 2, 3}));
}

// At the process's exit the scheduler goes first: it stops at once, and a work
// whose pause has not ended is dropped, so nothing runs after the services it
// would call are gone.
TEST(PianificatoreConFilo, AllaFineNonAspettaENonEseguePiu) {
    auto corsi = std::make_shared<std::atomic<int>>(0);
    const auto inizio = std::chrono::steady_clock::now();
    {
        PianificatoreConFilo p;
        p.dopo(10s, [corsi] { ++*corsi; });
        p.dopo(100ms, [corsi] { ++*corsi; });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 2s) << "no waiting out the pause";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(*corsi, 0) << "a pause that ends after the scheduler went runs nothing";
}

}  // namespace
}  // namespace velto
