// The monitor's reading pass: sampling every process (a fixture table of 500
// processes and this machine's own), one whole pass as the reading queue runs
// it, and the memory of the sampler over 10,000 passes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "motore/Monitor/Processi.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Processore.h"

namespace {

namespace fs = std::filesystem;
using namespace velto;

constexpr int processiDiProva = 500;

// A table of 500 processes shaped like the kernel's, in a temporary folder.
struct TabellaDiProva {
    fs::path cartella;
    TabellaDiProva() {
        char modello[] = "/tmp/velto-bench-proc-XXXXXX";
        cartella = ::mkdtemp(modello);
        for (int pid = 1; pid <= processiDiProva; ++pid) {
            const fs::path p = cartella / std::to_string(pid);
            fs::create_directories(p);
            std::ofstream(p / "stat") << pid << " (proc" << pid % 40 << ") S 1 " << pid
                                      << " 1 0 -1 4194560 10 0 0 0 " << pid << " 7 0 0 20 0 1 0 " << 1000 + pid
                                      << " 1000000 300 18446744073709551615 1 1 0 0 0\n";
            std::ofstream(p / "statm") << "1000 300 100 1 0 50 0\n";
            std::ofstream(p / "comm") << "proc" << pid % 40 << "\n";
            fs::create_symlink("/usr/bin/proc" + std::to_string(pid % 40), p / "exe");
        }
    }
    ~TabellaDiProva() { fs::remove_all(cartella); }
};

const TabellaDiProva& tabella() {
    static const TabellaDiProva t;
    return t;
}

Processi campionatore(const fs::path& proc) {
    return Processi(FontiProcessi{TabellaProcessi(proc), {}, [] { return std::vector<AppDesktop>{}; }, 0});
}

void CampionaCinquecentoProcessi(benchmark::State& stato) {
    Processi p = campionatore(tabella().cartella);
    p.campiona();   // the groups are resolved once; steady passes only read
    for (auto _ : stato) benchmark::DoNotOptimize(p.campiona());
    stato.counters["processi"] = static_cast<double>(p.visti().size());
}
BENCHMARK(CampionaCinquecentoProcessi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void CampionaQuestaMacchina(benchmark::State& stato) {
    Processi p = campionatore("/proc");
    p.campiona();
    for (auto _ : stato) benchmark::DoNotOptimize(p.campiona());
    stato.counters["processi"] = static_cast<double>(p.visti().size());
}
BENCHMARK(CampionaQuestaMacchina)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One pass of the reading queue: ticks, processes, memory. Its processor time
// over the 2 s cadence is the monitor's share of one core.
void GiroDelMonitor(benchmark::State& stato) {
    Processi p = campionatore("/proc");
    p.campiona();
    const std::clock_t inizio = std::clock();
    for (auto _ : stato) {
        benchmark::DoNotOptimize(leggiTicchi());
        benchmark::DoNotOptimize(p.campiona());
        benchmark::DoNotOptimize(memoriaDiSistema());
    }
    const double secondiPerGiro =
        static_cast<double>(std::clock() - inizio) / CLOCKS_PER_SEC / static_cast<double>(stato.iterations());
    stato.counters["percento_di_un_core"] = 100.0 * secondiPerGiro / 2.0;
}
BENCHMARK(GiroDelMonitor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Resident memory of this process before and after 10,000 passes.
void MemoriaDopoDiecimilaGiri(benchmark::State& stato) {
    const TabellaProcessi sePropria;
    for (auto _ : stato) {
        Processi p = campionatore(tabella().cartella);
        p.campiona();
        const auto prima = sePropria.utilizzo(::getpid())->memoria;
        for (int i = 0; i < 10000; ++i) p.campiona();
        const auto dopo = sePropria.utilizzo(::getpid())->memoria;
        stato.counters["crescita_KiB"] = (static_cast<double>(dopo) - static_cast<double>(prima)) / 1024.0;
    }
}
BENCHMARK(MemoriaDopoDiecimilaGiri)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
