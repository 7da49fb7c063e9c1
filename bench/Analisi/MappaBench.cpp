// One level of the disk map for a folder of 5,000 entries: measured in the
// child process (the product's own executable with "--mappa-figlio") against
// the same measuring in this process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "motore/Analisi/StatoMappa.h"

namespace {

using namespace velto;
namespace fs = std::filesystem;

const fs::path& cartella5000() {
    static const fs::path c = [] {
        const fs::path p = fs::temp_directory_path() / ("velto-mappa-bench-" + std::to_string(::getpid()));
        fs::create_directories(p);
        for (int i = 0; i < 5000; ++i) {
            if (i % 10 == 0) {
                fs::create_directories(p / ("cartella" + std::to_string(i)));
                std::ofstream(p / ("cartella" + std::to_string(i)) / "dentro") << std::string(4096, 'x');
            } else {
                std::ofstream(p / ("file" + std::to_string(i))) << std::string(512, 'y');
            }
        }
        return p;
    }();
    return c;
}

// The product's executable sits beside the benchmarks in the build's bin folder.
fs::path velto() { return fs::read_symlink("/proc/self/exe").parent_path() / "Velto"; }

void livelloNelFiglio(benchmark::State& stato) {
    const ComandoFiglio comando{velto(), std::nullopt};
    for (auto _ : stato) benchmark::DoNotOptimize(mappaInFiglio(cartella5000().string(), comando));
}
BENCHMARK(livelloNelFiglio)->Unit(benchmark::kMillisecond);

void livelloInProcesso(benchmark::State& stato) {
    for (auto _ : stato) benchmark::DoNotOptimize(misuraNodiMappa(cartella5000().string()));
}
BENCHMARK(livelloInProcesso)->Unit(benchmark::kMillisecond);

}  // namespace
