#include "motore/Avvisi/MemoriaScarsa.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"

namespace velto {
namespace {

// The kernel's own files, as a machine with 24 GiB shows them: the alert
// follows MemAvailable and the pressure, never the page cache as used.
TEST(MemoriaScarsa, LAvvisoSegueLaMemoriaDisponibileELaPressione) {
    struct Caso {
        const char* disponibileKb;
        const char* full;   // the "full" avg10 of /proc/pressure/memory
        int livello;
    };
    const Caso casi[] = {
        {"23592960", "30.00", 2},   // 22.5 GiB available, most of the rest page cache: tasks stall on reads, no alert
        {"1048576", "30.00", 4},    // 1 GiB available and stalling: memory is running out
        {"1048576", "0.00", 2},     // little available, no task stalled whole: a warning only
        {"2621440", "30.00", 2},    // 2.5 GiB, over a tenth
    };
    for (const auto& c : casi) {
        prova::CartellaTemporanea radice;
        prova::scriviFile(radice.percorso() / "proc/meminfo",
                          std::string("MemTotal:       25165824 kB\nMemFree:          524288 kB\nMemAvailable:   ") +
                              c.disponibileKb + " kB\nBuffers:          102400 kB\nCached:         20971520 kB\n");
        prova::scriviFile(radice.percorso() / "proc/pressure/memory",
                          std::string("some avg10=40.00 avg60=10.00 avg300=2.00 total=1\nfull avg10=") + c.full +
                              " avg60=5.00 avg300=1.00 total=1\n");
        EXPECT_EQ(pressionePerAvvisi(memoriaDiSistema(radice.percorso())), c.livello) << c.disponibileKb << " " << c.full;
    }
    // Without a total nothing speaks against the kernel.
    MemoriaSistema ignota;
    ignota.pressione = 4;
    EXPECT_EQ(pressionePerAvvisi(ignota), 4);
}

}  // namespace
}  // namespace velto
