// The AI-junk analysis on a home whose Hugging Face cache holds 50,000 files,
// and the bounded walk of the home for instruction files on homes of 50,000 to
// 200,000 files: wall time, and the peak memory of one walk in a child of its
// own, which should stay flat as the number of files grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/SpazzaturaAI/CostruisciAnalisiAI.h"
#include "motore/SpazzaturaAI/ProgettiAgente.h"
#include "../CasaBench.h"
#include "piattaforma/Luoghi.h"

namespace {

namespace fs = std::filesystem;

void fileVuoto(const fs::path& p, off_t byte = 0) {
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    if (byte > 0 && posix_fallocate(fd, 0, byte) != 0) std::abort();
    close(fd);
}

using Casa = velto::bench::Casa;

// 50 downloaded models of 1,000 files each (one of 2 MiB, the rest empty), and a few other tools.
const Casa& casaConHub() {
    static const std::unique_ptr<Casa> casa = [] {
        auto c = std::make_unique<Casa>();
        const fs::path hub = c->casa() / ".cache/huggingface/hub";
        for (int m = 0; m < 50; ++m) {
            const fs::path cartella = hub / ("models--org--modello" + std::to_string(m)) / "blobs";
            fs::create_directories(cartella);
            for (int f = 0; f < 1000; ++f) fileVuoto(cartella / ("f" + std::to_string(f)), f == 0 ? 2 << 20 : 0);
        }
        fs::create_directories(c->casa() / ".codex/cache");
        fileVuoto(c->casa() / ".codex/cache/c", 2 << 20);
        fs::create_directories(c->casa() / ".npm/_npx/a");
        fileVuoto(c->casa() / ".npm/_npx/a/x", 2 << 20);
        return c;
    }();
    return *casa;
}

// A home of `file` files in project folders of 100 files, ten to a level, one
// instruction file in every hundredth folder, and a hidden folder of each size.
const Casa& casaDiFile(int file) {
    static std::map<int, std::unique_ptr<Casa>> case_;
    auto& c = case_[file];
    if (c) return *c;
    c = std::make_unique<Casa>();
    fs::path cartella;
    for (int i = 0; i < file; ++i) {
        if (i % 100 == 0) {
            const int n = i / 100;
            cartella = c->casa() / ("p" + std::to_string(n % 10)) / std::to_string(n / 10 % 10) / std::to_string(n);
            fs::create_directories(cartella);
            if (n % 100 == 0) fileVuoto(cartella / "CLAUDE.md");
        }
        fileVuoto(cartella / ("f" + std::to_string(i)));
    }
    return *c;
}

long piccoMemoriaKiB(const std::function<void()>& lavoro) {
    const pid_t figlio = fork();
    if (figlio == 0) {
        lavoro();
        _exit(0);
    }
    int stato = 0;
    rusage uso{};
    wait4(figlio, &stato, 0, &uso);
    return uso.ru_maxrss;
}

void BM_AnalisiAIConHubDa50000File(benchmark::State& stato) {
    casaConHub();
    std::size_t voci = 0;
    for (auto _ : stato) {
        const velto::AnalisiAI a = velto::costruisciAnalisiAI(std::nullopt);
        voci = a.tutteLeVoci().size();
        benchmark::DoNotOptimize(voci);
    }
    stato.counters["voci"] = static_cast<double>(voci);
    stato.counters["picco_KiB"] = static_cast<double>(piccoMemoriaKiB([] { velto::costruisciAnalisiAI(std::nullopt); }));
}
BENCHMARK(BM_AnalisiAIConHubDa50000File)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RicercaProgettiNellaCasa(benchmark::State& stato) {
    casaDiFile(static_cast<int>(stato.range(0)));
    std::size_t progetti = 0;
    for (auto _ : stato) {
        progetti = velto::progettiConAgente().size();
        benchmark::DoNotOptimize(progetti);
    }
    stato.counters["progetti"] = static_cast<double>(progetti);
    stato.counters["picco_KiB"] = static_cast<double>(piccoMemoriaKiB([] { velto::progettiConAgente(); }));
    stato.SetItemsProcessed(stato.iterations() * stato.range(0));
}
BENCHMARK(BM_RicercaProgettiNellaCasa)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
