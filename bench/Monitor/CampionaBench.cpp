// The process sampler: time per sample over a fixture table of a few hundred
// processes and over this machine's own, the files read per process, and the
// share of one core the sampler takes at the monitor's period (one sample
// every 2 s). The alerts sample only when an alert fires: idle, they cost nothing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "motore/Monitor/Processi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

constexpr double periodoMonitorSecondi = 2.0;

void quota(benchmark::State& stato, std::int64_t processi) {
    stato.counters["processi"] = static_cast<double>(processi);
    stato.counters["per_processo_us"] = benchmark::Counter(
        static_cast<double>(stato.iterations()) * static_cast<double>(processi), benchmark::Counter::kIsRate |
                                                                                    benchmark::Counter::kInvert);
    // Seconds of processor per sample ÷ the period = the share of one core.
    stato.counters["quota_core_al_periodo"] =
        benchmark::Counter(static_cast<double>(stato.iterations()) * periodoMonitorSecondi,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CampionaTabellaDiProva(benchmark::State& stato) {
    prova::CartellaTemporanea proc;
    const int n = static_cast<int>(stato.range(0));
    for (int pid = 100; pid < 100 + n; ++pid)
        prova::scriviProcesso(proc.percorso(), {.pid = pid, .nome = "p" + std::to_string(pid % 37), .utente = 10,
                                                .residenti = 1000, .condivise = 100,
                                                .eseguibile = "/usr/bin/prog" + std::to_string(pid % 37)});
    Processi p(FontiProcessi{TabellaProcessi(proc.percorso()), {}, [] { return std::vector<AppDesktop>{}; }});
    p.campiona();   // the baseline: later samples resolve no group again
    for (auto _ : stato) benchmark::DoNotOptimize(p.campiona());
    quota(stato, n);
}
BENCHMARK(BM_CampionaTabellaDiProva)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_CampionaQuestaMacchina(benchmark::State& stato) {
    Processi p;
    auto c = p.campiona();
    for (auto _ : stato) benchmark::DoNotOptimize(c = p.campiona());
    quota(stato, static_cast<std::int64_t>(p.visti().size()));
}
BENCHMARK(BM_CampionaQuestaMacchina)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace velto
