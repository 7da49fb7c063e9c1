// One sample of the general check's minute of listening over about a
// thousand processes: the time it takes and the read calls it makes per
// process, on a fixture table and on this machine's own.
#include <benchmark/benchmark.h>

#include "../LettureProcesso.h"
#include "motore/Controlli/MinutoPrestazioni.h"
#include "supporto/Fixture.h"
#include "supporto/ProcDiProva.h"

namespace velto {
namespace {

constexpr int processiDiProva = 1000;

// The readings besides the processes, fixed: the figure is the sampler's.
LettureMinuto lettureFisse() {
    return {[] { return MemoriaSistema{16ull << 30, 8ull << 30, 1ull << 30, 0, 1}; }, [] { return 0; },
            [] { return std::optional<double>(55.0); }};
}

void campioni(benchmark::State& stato, MinutoPrestazioni& minuto) {
    minuto.campiona();   // the baseline: the groups are resolved once
    const std::uint64_t prima = bench::lettureFatte();
    for (auto _ : stato) minuto.campiona();
    const auto letture = static_cast<double>(bench::lettureFatte() - prima);
    const auto processi = static_cast<double>(minuto.processi().visti().size());
    stato.counters["processi"] = processi;
    stato.counters["letture_per_processo"] = letture / static_cast<double>(stato.iterations()) / processi;
    stato.counters["per_processo_us"] = benchmark::Counter(static_cast<double>(stato.iterations()) * processi,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MinutoUnCampioneSuMilleProcessi(benchmark::State& stato) {
    prova::CartellaTemporanea proc;
    for (int pid = 100; pid < 100 + processiDiProva; ++pid)
        prova::scriviProcesso(proc.percorso(), {.pid = pid, .nome = "p" + std::to_string(pid % 53), .utente = 10,
                                                .residenti = 1000, .condivise = 100,
                                                .eseguibile = "/usr/bin/prog" + std::to_string(pid % 53)});
    MinutoPrestazioni minuto({}, FontiProcessi{TabellaProcessi(proc.percorso()), {}, [] { return std::vector<AppDesktop>{}; }},
                             lettureFisse());
    campioni(stato, minuto);
}
BENCHMARK(BM_MinutoUnCampioneSuMilleProcessi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_MinutoUnCampioneSuQuestaMacchina(benchmark::State& stato) {
    MinutoPrestazioni minuto({}, {}, lettureFisse());
    campioni(stato, minuto);
}
BENCHMARK(BM_MinutoUnCampioneSuQuestaMacchina)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace velto
