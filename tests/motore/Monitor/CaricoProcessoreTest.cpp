#include "motore/Monitor/CaricoProcessore.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velto {
namespace {

TicchiCore core(std::uint32_t utente, std::uint32_t sistema, std::uint32_t nice, std::uint32_t riposo) {
    return {utente, sistema, nice, riposo};
}

TEST(CaricoProcessore, QuotaPerCoreEDellIntera) {
    CaricoProcessore c;
    EXPECT_FALSE(c.aggiorna({core(100, 50, 0, 1000), core(0, 0, 0, 0)}));   // baseline only
    const auto q = c.aggiorna({core(130, 60, 10, 1050), core(0, 0, 0, 100)});
    ASSERT_TRUE(q);
    ASSERT_EQ(q->perCore.size(), 2u);
    EXPECT_DOUBLE_EQ(q->perCore[0], 50.0);   // 50 busy of 100
    EXPECT_DOUBLE_EQ(q->perCore[1], 0.0);
    EXPECT_DOUBLE_EQ(q->totale, 25.0);       // 50 busy of 200
    // No tick elapsed: 0, not a division by zero.
    const auto ferma = c.aggiorna({core(130, 60, 10, 1050), core(0, 0, 0, 100)});
    ASSERT_TRUE(ferma);
    EXPECT_DOUBLE_EQ(ferma->totale, 0.0);
}

TEST(CaricoProcessore, ContatoriCheSiAzzeranoContanoModulo2Alla32) {
    CaricoProcessore c;
    c.aggiorna({core(UINT32_MAX - 9, 5, 0, UINT32_MAX - 29)});
    const auto q = c.aggiorna({core(10, 5, 0, 10)});   // +20 busy, +40 idle, both wrapped
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->perCore[0], 100.0 / 3, 1e-9);
    EXPECT_LE(q->totale, 100.0);
}

TEST(CaricoProcessore, CambioDelNumeroDiCoreOLetturaVuotaRifannoLaBase) {
    CaricoProcessore c;
    c.aggiorna({core(0, 0, 0, 0), core(0, 0, 0, 0)});
    EXPECT_FALSE(c.aggiorna({core(900, 0, 0, 100)}));              // a core went offline
    const auto q = c.aggiorna({core(950, 0, 0, 150)});           // compared with the new base
    ASSERT_TRUE(q);
    EXPECT_DOUBLE_EQ(q->totale, 50.0);
    EXPECT_FALSE(c.aggiorna({}));                                  // unreadable counters
    EXPECT_FALSE(c.aggiorna({core(990, 0, 0, 190)}));             // no stale base after the gap
}

}  // namespace
}  // namespace velto
