// The arrival check's figures:
// - forty arrivals (scripts, programs and documents) whose first twelve
//   qualifying ones are asked of a registry that never answers: the 3 s bound
//   of one look-up, all twelve in parallel, plus classification and rules;
// - one small file's verdict from the command line (the product's own
//   executable in its child mode, rules compiled afresh): goal under 0.5 s.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "motore/Sentinella/ControlloArrivi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "supporto/DnsDiProva.h"
#include "supporto/Fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;

void BM_QuarantaArriviConRegistroMuto(benchmark::State& stato) {
    prova::CartellaTemporanea t;
    std::vector<std::string> percorsi;
    for (int i = 0; i < 40; ++i) {
        const fs::path p = t / ("arrivo" + std::to_string(i) + (i % 3 == 0 ? ".txt" : i % 3 == 1 ? ".sh" : ""));
        prova::scriviFile(p, i % 3 == 2 ? std::string("\x7f" "ELF", 4) + std::string(4096, char(i)) : "#!/bin/sh\necho " + std::to_string(i));
        percorsi.push_back(p.string());
    }
    prova::DnsMuto muto;
    for (auto _ : stato) benchmark::DoNotOptimize(ControlloArrivi::controllaArrivi(percorsi).esiti);
    stato.counters["domande"] = static_cast<double>(muto.domande()) / static_cast<double>(stato.iterations());
}
BENCHMARK(BM_QuarantaArriviConRegistroMuto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_UnArrivoDaRigaDiComando(benchmark::State& stato) {
    prova::CartellaTemporanea t;
    prova::scriviFile(t / "nota.txt", "una nota");
    RichiestaProcesso r;
    r.eseguibile = eseguibileCorrente().parent_path() / "Velto";
    r.argomenti = {"--controlla-arrivi", (t / "nota.txt").string()};
    for (auto _ : stato) {
        const auto esito = eseguiProcesso(r);
        if (esito.stato != 0) stato.SkipWithError("il figlio non risponde");
    }
}
BENCHMARK(BM_UnArrivoDaRigaDiComando)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
