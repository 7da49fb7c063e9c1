// How long one size or one date text takes: lists of thousands of items are written with them.
#include <benchmark/benchmark.h>

#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoData.h"

namespace {

void TestoByte(benchmark::State& stato) {
    std::int64_t byte = 1;
    for (auto _ : stato) {
        benchmark::DoNotOptimize(velto::testoByte(byte));
        byte = byte * 7 + 13;
        if (byte > (std::int64_t{1} << 50)) byte = 1;
    }
}
BENCHMARK(TestoByte);

void DataNumerica(benchmark::State& stato) {
    const velto::Lingua it{"it_IT", "Europe/Rome"};
    double secondi = 1797391062;
    for (auto _ : stato) {
        benchmark::DoNotOptimize(velto::dataNumerica(velto::istanteDaSecondi(secondi), it));
        secondi += 61;
    }
}
BENCHMARK(DataNumerica);

}  // namespace

BENCHMARK_MAIN();
