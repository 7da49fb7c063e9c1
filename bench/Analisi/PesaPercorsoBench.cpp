// pesaPercorso against `du -sxPB1` on one generated tree, both in the same
// run: the ratio of wall times (target ≤ 1.0) and the peak memory of a walk,
// which should stay flat as the number of files grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Sistema/Comandi.h"

namespace {

namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

// A tree of `file` files: folders of 100 files, ten folders to a level, file
// sizes from empty to a few blocks.
class Albero {
public:
    explicit Albero(int file) {
        std::string modello = (fs::temp_directory_path() / "velto-bench-XXXXXX").string();
        // mkdtemp fills in the six X characters inside the string's own buffer, so modello holds
        // the real path afterwards.
        if (!mkdtemp(modello.data())) std::abort();
        radice_ = modello;
        const std::string contenuto(9000, 'v');
        for (int i = 0; i < file; ++i) {
            if (i % 100 == 0) {
                const int c = i / 100;
                // Files 12300 to 12399 give c = 123 and land in 3/2/123.
                cartella_ = radice_ / std::to_string(c % 10) / std::to_string(c / 10 % 10) / std::to_string(c);
                fs::create_directories(cartella_);
            }
            const fs::path p = cartella_ / ("f" + std::to_string(i));
            const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) std::abort();
            // Sizes stay under the 9000 bytes of contenuto and restart at zero every 9000 files:
            // file 243 gets 8991 bytes, file 244 gets 28.
            const std::size_t n = static_cast<std::size_t>(i * 37 % 9000);
            if (write(fd, contenuto.data(), n) != static_cast<ssize_t>(n)) std::abort();
            close(fd);
        }
    }
    ~Albero() {
        std::error_code ec;
        fs::remove_all(radice_, ec);
    }
    const fs::path& radice() const { return radice_; }

private:
    fs::path radice_;
    fs::path cartella_;
};

// Builds the tree of a given size on first request and keeps it until the program exits, so
// repeated runs with one size share it and the reference stays valid.
const Albero& albero(int file) {
    static std::map<int, std::unique_ptr<Albero>> alberi;
    auto& a = alberi[file];
    if (!a) a = std::make_unique<Albero>(file);
    return *a;
}

std::int64_t du(const fs::path& p) {
    // stoll stops at the tab du prints after the byte count, and throws if the output doesn't
    // start with a number.
    return std::stoll(velto::eseguiComando("/usr/bin/du", {"-sxPB1", "--", p.string()}));
}

// Peak resident memory of one walk, in a child of its own so nothing else counts.
long piccoMemoriaKiB(const fs::path& p) {
    const pid_t figlio = fork();
    if (figlio == 0) {
        const auto peso = velto::pesaPercorso(p.string());
        // _exit skips static destructors; a plain exit would run those of albero() in the child
        // and delete the trees the parent still uses.
        _exit(peso ? 0 : 1);
    }
    int stato = 0;
    rusage uso{};
    // wait4 reports this child alone, whereas RUSAGE_CHILDREN would also take in the du runs
    // already waited for.
    wait4(figlio, &stato, 0, &uso);
    return uso.ru_maxrss;
}

void BM_PesaPercorsoControDu(benchmark::State& stato) {
    const Albero& a = albero(static_cast<int>(stato.range(0)));
    const std::string radice = a.radice().string();
    du(a.radice());   // both walks start from a warm cache
    double nostro = 0, loro = 0;
    for (auto _ : stato) {
        const auto t0 = Orologio::now();
        const auto peso = velto::pesaPercorso(radice);
        const auto t1 = Orologio::now();
        const std::int64_t riferimento = du(a.radice());
        const auto t2 = Orologio::now();
        // The match must be exact to the byte, in allocated space and not in file length.
        if (!peso || peso->allocato != riferimento) stato.SkipWithError("pesaPercorso differs from du");
        nostro += std::chrono::duration<double>(t1 - t0).count();
        loro += std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(peso);
    }
    // A ratio of totals over all iterations: 2 s against 4 s gives 0.5.
    stato.counters["rapporto"] = nostro / loro;
    stato.counters["pesa_s"] = nostro / static_cast<double>(stato.iterations());
    stato.counters["du_s"] = loro / static_cast<double>(stato.iterations());
    stato.counters["picco_KiB"] = static_cast<double>(piccoMemoriaKiB(a.radice()));
}
// The library's own time column covers both walks together; the counters hold the separate
// figures.
BENCHMARK(BM_PesaPercorsoControDu)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImprontaSHA1(benchmark::State& stato) {
    // Written once per process, however often the library calls this function to settle its
    // iteration count.
    static const fs::path file = [] {
        const fs::path p = fs::temp_directory_path() / ("velto-bench-sha1-" + std::to_string(getpid()));
        const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string pezzo(1 << 20, '\0');
        for (std::size_t i = 0; i < pezzo.size(); ++i) pezzo[i] = static_cast<char>(i * 131 % 251);
        for (int i = 0; i < 256; ++i)
            if (write(fd, pezzo.data(), pezzo.size()) != static_cast<ssize_t>(pezzo.size())) std::abort();
        close(fd);
        // atexit takes a plain function pointer, so the lambda can't capture p and rebuilds the
        // same name from the pid.
        std::atexit([] { fs::remove(fs::temp_directory_path() / ("velto-bench-sha1-" + std::to_string(getpid()))); });
        return p;
    }();
    for (auto _ : stato) benchmark::DoNotOptimize(velto::improntaSHA1(file.string()));
    // Must match the file written above: 256 pieces of 1 MiB, 268,435,456 bytes an iteration.
    stato.SetBytesProcessed(static_cast<std::int64_t>(stato.iterations()) * 256 * (1 << 20));
}
BENCHMARK(BM_ImprontaSHA1)->Unit(benchmark::kMillisecond);

}  // namespace
