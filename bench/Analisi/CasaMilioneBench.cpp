// The deep analysis and the disk map on a generated home of about 1,000,000
// entries (source trees with node_modules chains and .git, photos with near
// copies, Downloads with large files, caches, tool folders, duplicates), each
// run interleaved with `gdu -n` and `du -sx` on the same home: wall times,
// peak memory and the ratios (goals: the deep analysis within gdu's wall time
// and under 64 MB on a first run and on later ones, the map of the home within
// half of gdu's, warm). The cold figures drop the page cache before every run
// and are skipped when that is not allowed. The home is made once under the temporary folder (TMPDIR).
// Run: build/bin/bench_Analisi --benchmark_filter=Milione
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AiutiBench.h"
#include "CasaProgetti.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using velto::bench::Esito;
using velto::bench::esegui;
using velto::bench::scrivi;

using CasaMilione = velto::bench::CasaProgetti;

const CasaMilione& casaMilione() {
    static const CasaMilione c("velto-bench-casa-milione", 4);
    return c;
}

std::vector<std::string> ambiente(const CasaMilione& c) {
    std::vector<std::string> e;
    for (char** v = environ; v && *v; ++v) {
        const std::string voce(*v);
        // The home's own XDG folders, as on a machine with the defaults.
        if (voce.starts_with("HOME=") || voce.starts_with("VELTO_") || voce.starts_with("XDG_CACHE_HOME=") ||
            voce.starts_with("XDG_CONFIG_HOME=") || voce.starts_with("XDG_DATA_HOME="))
            continue;
        e.push_back(voce);
    }
    e.push_back("HOME=" + c.casa.string());
    e.push_back("VELTO_PROVA_RADICE=" + c.radice.string());
    return e;
}

std::string figlio() { return (fs::read_symlink("/proc/self/exe").parent_path() / "VeltoDiProva").string(); }

bool svuotaCache() {
    ::sync();
    std::ofstream f("/proc/sys/vm/drop_caches");
    f << "3\n";
    f.flush();
    return static_cast<bool>(f);
}

// A cache folder of Velto's own, empty, for one run that finds nothing
// remembered (no photo fingerprint, no folder size): a first run.
class CachePrimaVolta {
public:
    CachePrimaVolta() {
        std::string modello = (fs::temp_directory_path() / "velto-bench-prima-XXXXXX").string();
        if (!::mkdtemp(modello.data())) std::abort();
        cartella_ = modello;
    }
    ~CachePrimaVolta() {
        std::error_code ec;
        fs::remove_all(cartella_, ec);
    }
    CachePrimaVolta(const CachePrimaVolta&) = delete;
    CachePrimaVolta& operator=(const CachePrimaVolta&) = delete;
    std::string variabile() const { return "XDG_CACHE_HOME=" + cartella_.string(); }

private:
    fs::path cartella_;
};

// One of Velto's runs, then gdu and du on the same home, each after dropping
// the caches when `freddo`. With `primaVolta` every run of Velto starts from
// an empty cache of its own, so it decodes every photo and remembers no size.
void aConfronto(benchmark::State& stato, const std::vector<std::string>& argomenti, bool freddo,
                bool primaVolta = false) {
    const auto& c = casaMilione();
    const auto env = ambiente(c);
    if (freddo && !svuotaCache()) {
        stato.SkipWithError("la cache delle pagine non si può svuotare (serve root)");
        return;
    }
    if (!freddo) esegui({"/usr/bin/du", "-sx", c.casa.string()}, env);   // warm the caches once
    std::vector<std::string> a{figlio()};
    a.insert(a.end(), argomenti.begin(), argomenti.end());
    for (auto _ : stato) {
        if (freddo) svuotaCache();
        std::optional<CachePrimaVolta> prima;
        auto envVelto = env;
        if (primaVolta) envVelto.push_back(prima.emplace().variabile());
        const Esito e = esegui(a, envVelto);
        if (e.stato != 0) stato.SkipWithError("il figlio non ha finito");
        stato.SetIterationTime(e.secondi);
        stato.counters["velto_s"] = e.secondi;
        stato.counters["velto_picco_MiB"] = static_cast<double>(e.piccoKiB) / 1024;
        if (fs::exists("/usr/bin/gdu")) {
            if (freddo) svuotaCache();
            const Esito g = esegui({"/usr/bin/gdu", "-n", "-p", "-x", c.casa.string()}, env);
            stato.counters["gdu_s"] = g.secondi;
            stato.counters["gdu_picco_MiB"] = static_cast<double>(g.piccoKiB) / 1024;
            stato.counters["rapporto_gdu"] = e.secondi / g.secondi;
        }
        if (freddo) svuotaCache();
        stato.counters["du_s"] = esegui({"/usr/bin/du", "-sx", c.casa.string()}, env).secondi;
    }
    stato.counters["voci"] = static_cast<double>(c.voci);
}

void MilioneProfondo(benchmark::State& s) { aConfronto(s, {"--analisi-figlio", "--grado", "profondo"}, false); }
void MilioneProfondoPrimaVolta(benchmark::State& s) {
    aConfronto(s, {"--analisi-figlio", "--grado", "profondo"}, false, true);
}
void MilioneIntermedio(benchmark::State& s) { aConfronto(s, {"--analisi-figlio", "--grado", "intermedio"}, false); }
void MilioneMappaCasa(benchmark::State& s) { aConfronto(s, {"--mappa-figlio", casaMilione().casa.string()}, false); }
void MilioneProfondoFreddo(benchmark::State& s) { aConfronto(s, {"--analisi-figlio", "--grado", "profondo"}, true); }
void MilioneMappaCasaFreddo(benchmark::State& s) { aConfronto(s, {"--mappa-figlio", casaMilione().casa.string()}, true); }

BENCHMARK(MilioneProfondo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MilioneProfondoPrimaVolta)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MilioneIntermedio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MilioneMappaCasa)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MilioneProfondoFreddo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(MilioneMappaCasaFreddo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A folder of 2,000,000 files: the map of its parent and of itself.
const fs::path& cartellaEnorme() {
    static const fs::path base = [] {
        const fs::path b = fs::temp_directory_path() / "velto-bench-due-milioni";
        if (!fs::exists(b / "completa")) {
            fs::remove_all(b);
            fs::create_directories(b / "enorme");
            for (int i = 0; i < 2000000; ++i) scrivi(b / "enorme" / ("f" + std::to_string(i)), "x");
            scrivi(b / "completa", "");
        }
        return b;
    }();
    return base;
}

void MappaDueMilioni(benchmark::State& stato) {
    const auto& b = cartellaEnorme();
    for (auto _ : stato) {
        const Esito e = esegui({figlio(), "--mappa-figlio", b.string()}, ambiente(casaMilione()));
        stato.SetIterationTime(e.secondi);
        stato.counters["velto_picco_MiB"] = static_cast<double>(e.piccoKiB) / 1024;
        if (fs::exists("/usr/bin/gdu"))
            stato.counters["gdu_s"] = esegui({"/usr/bin/gdu", "-n", "-p", "-x", b.string()}, {}).secondi;
    }
}
BENCHMARK(MappaDueMilioni)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The deep analysis of a home whose one folder holds those 2,000,000 files:
// the tour gets them in pieces, so the peak stays that of a small home.
void ProfondoDueMilioni(benchmark::State& stato) {
    const auto& b = cartellaEnorme();
    auto env = ambiente(casaMilione());
    for (auto& v : env)
        if (v.starts_with("HOME=")) v = "HOME=" + b.string();
    for (auto _ : stato) {
        const Esito e = esegui({figlio(), "--analisi-figlio", "--grado", "profondo"}, env);
        if (e.stato != 0) stato.SkipWithError("il figlio non ha finito");
        stato.SetIterationTime(e.secondi);
        stato.counters["velto_picco_MiB"] = static_cast<double>(e.piccoKiB) / 1024;
    }
}
BENCHMARK(ProfondoDueMilioni)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
