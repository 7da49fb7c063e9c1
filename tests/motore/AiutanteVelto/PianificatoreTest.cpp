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
    // Each pause is counted from its own request: a second apart, so a slow
    // machine's pause between the requests never changes which ends first.
    p.dopo(2000ms, segna(3));
    p.dopo(10ms, segna(1));
    p.dopo(1000ms, segna(2));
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
        p.dopo(60s, [corsi] { ++*corsi; });
        // Long enough that the scheduler surely goes before it ends, however slow the machine.
        p.dopo(1s, [corsi] { ++*corsi; });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 30s) << "no waiting out the minute's pause";
    std::this_thread::sleep_until(inizio + 1500ms);
    EXPECT_EQ(*corsi, 0) << "a pause that ends after the scheduler went runs nothing";
}

}  // namespace
}  // namespace velto
