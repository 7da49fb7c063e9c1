// The quarantine's figures:
// - the SHA-256 of a 1 GiB file read in 1 MiB pieces, against `sha256sum` on
//   the same file, with the process's peak memory as a counter (flat: it must
//   not grow with the file);
// - 1,000 small files moved into the quarantine one after another, each with
//   its digest, its card written atomically and its line in the log.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/Quarantena.h"
#include "supporto/Fixture.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;

constexpr std::int64_t unGiB = std::int64_t{1} << 30;

double piccoMemoriaMiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void fileDiUnGiB(const fs::path& p) {
    std::ofstream f(p, std::ios::binary);
    std::string blocco(1 << 20, '\0');
    for (std::size_t i = 0; i < blocco.size(); ++i) blocco[i] = static_cast<char>(i * 31 + 7);
    for (int i = 0; i < 1024; ++i) f.write(blocco.data(), static_cast<std::streamsize>(blocco.size()));
}

void BM_Sha256DiUnGiB(benchmark::State& stato) {
    prova::CartellaTemporanea t;
    fileDiUnGiB(t / "grande");
    for (auto _ : stato)
        benchmark::DoNotOptimize(
            improntaDelFile((t / "grande").string(), TipoImpronta::sha256, std::numeric_limits<std::int64_t>::max()));
    stato.SetBytesProcessed(stato.iterations() * unGiB);
    stato.counters["piccoMiB"] = piccoMemoriaMiB();
}
BENCHMARK(BM_Sha256DiUnGiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha256sumDiUnGiB(benchmark::State& stato) {
    prova::CartellaTemporanea t;
    fileDiUnGiB(t / "grande");
    const std::string comando = "sha256sum '" + (t / "grande").string() + "' > /dev/null";
    for (auto _ : stato)
        if (std::system(comando.c_str()) != 0) stato.SkipWithError("sha256sum failed");
    stato.SetBytesProcessed(stato.iterations() * unGiB);
}
BENCHMARK(BM_Sha256sumDiUnGiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MilleFileInQuarantena(benchmark::State& stato) {
    prova::LuoghiDiProva luoghi;
    int giro = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        const fs::path cartella = luoghi.casa() / "Downloads" / std::to_string(giro++);
        // Each with the identity its verdict carries, read when it was judged.
        std::vector<DaSpostare> voci;
        for (int i = 0; i < 1000; ++i) {
            const std::string p = (cartella / std::to_string(i)).string();
            prova::scriviFile(p, "x");
            voci.push_back({p, {{"Prova", "una prova"}}, 1, identitaSenzaSeguire(p)});
        }
        stato.ResumeTiming();
        for (const auto& v : voci) benchmark::DoNotOptimize(spostaInQuarantena(v));
    }
    stato.SetItemsProcessed(stato.iterations() * 1000);
}
BENCHMARK(BM_MilleFileInQuarantena)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
