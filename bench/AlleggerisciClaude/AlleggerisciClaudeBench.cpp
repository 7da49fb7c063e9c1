// Hashing a 2 GB transcript one chunk at a time (wall time, and the peak
// memory of a child that does only that, which should stay flat), and packing
// 500 MB of chats with the check that unpacks and compares them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/AlleggerisciClaude/Impacchetta.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "../CasaBench.h"
#include "piattaforma/Luoghi.h"

namespace {

namespace fs = std::filesystem;

constexpr long long gigabyte = 1'000'000'000LL;

using Casa = velto::bench::Casa;

// A transcript of `byte` bytes of chat-like lines.
void trascrizione(const fs::path& p, long long byte) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    std::string riga;
    for (int i = 0; riga.size() < 1 << 20; ++i)
        riga += R"({"type":"assistant","message":{"content":"riga )" + std::to_string(i) + R"( di una chat lunga"}})" "\n";
    for (long long scritti = 0; scritti < byte; scritti += static_cast<long long>(riga.size()))
        out.write(riga.data(), static_cast<std::streamsize>(std::min<long long>(static_cast<long long>(riga.size()), byte - scritti)));
}

void ImprontaTrascrizioneDueGB(benchmark::State& stato) {
    Casa casa;
    const fs::path file = casa.casa() / "grande.jsonl";
    trascrizione(file, 2 * gigabyte);
    for (auto _ : stato) benchmark::DoNotOptimize(velto::improntaSHA256(file.string()));
    // The peak memory of a child that only hashes.
    const pid_t figlio = fork();
    if (figlio == 0) _exit(velto::improntaSHA256(file.string()) ? 0 : 1);
    int esito = 0;
    rusage uso{};
    wait4(figlio, &esito, 0, &uso);
    stato.counters["memoria_picco_KiB"] = static_cast<double>(uso.ru_maxrss);
    stato.SetBytesProcessed(stato.iterations() * 2 * gigabyte);
}
BENCHMARK(ImprontaTrascrizioneDueGB)->Unit(benchmark::kMillisecond)->Iterations(1);

void ImpacchettaEVerifica500MB(benchmark::State& stato) {
    Casa casa;
    const fs::path progetto = fs::path(velto::AlleggerisciClaude::cartellaClaude()) / "projects/-home-bench";
    for (auto _ : stato) {
        stato.PauseTiming();
        std::vector<std::string> chat;
        for (int i = 0; i < 5; ++i) {
            const fs::path p = progetto / ("chat-" + std::to_string(i) + ".jsonl");
            trascrizione(p, 100'000'000);
            chat.push_back(p.string());
        }
        stato.ResumeTiming();
        velto::AlleggerisciClaude::Esito esito;
        velto::AlleggerisciClaude::impacchetta(chat, esito);
        if (esito.impacchettate != 5) stato.SkipWithError("not every chat was packed");
        stato.counters["risparmiati_MB"] = static_cast<double>(esito.byteRisparmiati) / 1e6;
    }
    stato.SetBytesProcessed(stato.iterations() * 500'000'000LL);
}
BENCHMARK(ImpacchettaEVerifica500MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
