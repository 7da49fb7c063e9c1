// The space benchmarks' main: the helper that starts every measured run is
// forked first, while this program is small (AiutiBench.h says why).
#include <benchmark/benchmark.h>

#include "AiutiBench.h"

int main(int argc, char** argv) {
    velto::bench::avviaLanciatore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
