// The check's crash probe over a thousand diagnostic reports of the last
// month (crashes of a few apps, panics, other kinds, each report a few
// kilobytes of which only the header is read): time and read calls per report.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "../CasaBench.h"
#include "../LettureProcesso.h"
#include "motore/Controlli/RapportiCrash.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
constexpr int quantiRapporti = 1000;

void BM_MilleRapportiCrash(benchmark::State& stato) {
    bench::Casa casa;
    const auto cartelle = cartelleRapporti(luoghi().casa, luoghi().radice);
    fs::create_directories(cartelle[0]);
    const std::string corpo(4000, 'x');
    for (int i = 0; i < quantiRapporti; ++i) {
        const std::string app = "App" + std::to_string(i % 17);
        std::ofstream(cartelle[0] / (app + "-" + std::to_string(i) + ".ips"))
            << (i % 50 == 0 ? std::string("{\"bug_type\":\"210\"}") : "{\"bug_type\":\"309\",\"app_name\":\"" + app + "\"}")
            << "\n{\"frames\":\"" << corpo << "\"}\n";
    }
    const auto adesso = orologio().adesso();
    const std::uint64_t prima = bench::lettureFatte();
    for (auto _ : stato) benchmark::DoNotOptimize(leggiRapportiCrash(cartelle, adesso));
    stato.counters["letture_per_rapporto"] =
        static_cast<double>(bench::lettureFatte() - prima) / static_cast<double>(stato.iterations()) / quantiRapporti;
    stato.counters["per_rapporto_us"] = benchmark::Counter(static_cast<double>(stato.iterations()) * quantiRapporti,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MilleRapportiCrash)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velto

BENCHMARK_MAIN();
