/*
 * Feeds invented kernel text to the readers of processor ticks, system memory and memory pressure,
 * and checks the figures they return. Where files are needed, a temporary folder stands for the
 * system root, so nothing depends on the machine running the tests. Text that is missing or
 * malformed has to end in an empty list or the lowest pressure level, not in half a reading.
 */
#include "piattaforma/Processore.h"

#include <gtest/gtest.h>

#include "piattaforma/MemoriaSistema.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(Processore, UnaVocePerCoreNellOrdineDelKernelTagliataA32Bit) {
    prova::CartellaTemporanea r;
    EXPECT_TRUE(leggiTicchi(r.percorso()).empty());
    prova::scriviFile(r / "proc/stat",
                      "cpu  10 20 30 40 0 0 0 0 0 0\n"
                      "cpu0 1 2 3 4 5 6 7 0 0 0\n"
                      "cpu1 4294967301 0 0 9\n"   // 2^32 + 5
                      "intr 1 2 3\nctxt 9\n");
    const auto t = leggiTicchi(r.percorso());
    // The total line "cpu" and the intr and ctxt lines give no entry, so only cpu0 and cpu1 are
    // counted.
    ASSERT_EQ(t.size(), 2u);
    // The kernel's order is user, nice, system, idle.
    EXPECT_EQ(t[0].utente, 1u);
    EXPECT_EQ(t[0].nice, 2u);
    EXPECT_EQ(t[0].sistema, 3u);
    EXPECT_EQ(t[0].riposo, 4u);
    EXPECT_EQ(t[1].utente, 5u);
}

TEST(Processore, StatCortoOStortoNonDaMezzaLettura) {
    // In the first text cpu0 is sound, yet the short cpu1 line discards it too: callers get all
    // the cores or none.
    for (const char* stat : {"cpu0 1 2 3 4\ncpu1 1 2\n", "cpu0 1 2 3 abc\n", "cpu0 1 -2 3 4\n", "garbage\n", ""}) {
        prova::CartellaTemporanea r;
        prova::scriviFile(r / "proc/stat", stat);
        EXPECT_TRUE(leggiTicchi(r.percorso()).empty()) << stat;
    }
}

TEST(MemoriaSistema, CacheSwapEPressione) {
    prova::CartellaTemporanea r;
    prova::scriviFile(r / "proc/meminfo",
                      "MemTotal: 1000 kB\nMemAvailable: 400 kB\nBuffers: 10 kB\nCached: 100 kB\n"
                      "SReclaimable: 5 kB\nSwapTotal: 200 kB\nSwapFree: 150 kB\n");
    auto m = memoriaDiSistema(r.percorso());
    // Buffers 10, Cached 100 and SReclaimable 5 make 115 kB, given back in bytes.
    EXPECT_EQ(m.cache, 115u * 1024);
    EXPECT_EQ(m.swap, 50u * 1024);
    EXPECT_EQ(m.pressione, 1);   // no pressure figures on this kernel
    prova::scriviFile(r / "proc/pressure/memory",
                      "some avg10=12.50 avg60=1.00 avg300=0.00 total=1\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
    // An average of 12.50 lies between the 10 and 40 tried below, hence level 2.
    EXPECT_EQ(memoriaDiSistema(r.percorso()).pressione, 2);
}

TEST(MemoriaSistema, LivelliDiPressione) {
    struct Caso {
        const char* psi;
        int livello;
    };
    // The table brackets the first threshold, with 9.99 still at 1 and 10.00 at 2; 250.0 cannot be
    // a percentage and counts as no figure.
    const Caso casi[] = {
        {"some avg10=0.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0\n", 1},
        {"some avg10=9.99 avg60=0 avg300=0 total=0\n", 1},
        {"some avg10=10.00 avg60=0 avg300=0 total=0\nfull avg10=2.00 avg60=0 avg300=0 total=0\n", 2},
        {"some avg10=40.00 avg60=0 avg300=0 total=0\nfull avg10=10.00 avg60=0 avg300=0 total=0\n", 4},
        {"some avg10=abc\n", 1},
        {"some avg10=250.0 avg60=0\n", 1},
        {"", 1},
    };
    for (const auto& c : casi) EXPECT_EQ(livelloPressione(c.psi), c.livello) << c.psi;
}

}  // namespace
}  // namespace velto
