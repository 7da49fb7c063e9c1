// A whole space analysis of a generated home of 200,000 files, in the
// analysis child and in this process, each run side by side with `gdu` and
// `du -sx` on the same home: wall times, peak memory and the ratios
// (target: the child within 1.5 times gdu's wall time). gdu is skipped when
// it is not installed. The home is made once and kept in the temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AiutiBench.h"
#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesoPercorso.h"
#include "piattaforma/Luoghi.h"

// Measures the same analysis in two settings against one kept home. The first benchmark to ask for
// the home builds it or finds it on disk, and both then read the same tree. Each timed run is
// followed by an untimed pass of the disk tools, whose figures become counters beside it. The
// child learns where the home is from its environment, while the in-process run needs the places
// set before its loop and put back after it.
extern char** environ;

using velto::bench::Esito;
using velto::bench::esegui;
using velto::bench::scrivi;

namespace {

namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

// Must match what the zones add up to. It is also part of the home's folder name, so changing it
// builds a new home, while changing only the zones leaves the old one in use.
constexpr int fileNellaCasa = 200000;

// (place, folders of the first level, folders of the second, files in each)
struct Zona {
    // A prefix rather than a folder: the first-level number is joined to it, so app with c = 3 and
    // s = 7 becomes Library/Caches/app3/d7.
    const char* dove;
    int cartelle;
    int sotto;
    int file;
};
constexpr Zona zone[] = {
    {"Library/Caches/app", 40, 10, 250},                // 100,000
    {"Library/Application Support/App", 20, 10, 250},   //  50,000
    {".cache/strumento", 10, 20, 250},                  //  50,000
};

struct CasaGenerata {
    // Declared first because the two paths below are built from it, and members are initialized in
    // order of declaration.
    fs::path base = fs::temp_directory_path() / ("velto-bench-analisi-" + std::to_string(fileNellaCasa));
    fs::path casa = base / "casa";
    fs::path radice = base / "radice";

    CasaGenerata() {
        const fs::path fatto = base / "completa";
        // Without the marker, whatever is there comes from an unfinished build and is wiped before
        // starting again.
        if (fs::exists(fatto)) return;
        fs::remove_all(base);
        fs::create_directories(radice / "Applications");
        int n = 0;
        for (const auto& z : zone) {
            for (int c = 0; c < z.cartelle; ++c) {
                for (int s = 0; s < z.sotto; ++s) {
                    const fs::path cartella = casa / (std::string(z.dove) + std::to_string(c)) / ("d" + std::to_string(s));
                    fs::create_directories(cartella);
                    // n runs on across folders and zones, so sizes cycle from 200 to 5,600 bytes:
                    // n = 9 gives 200 + 2 * 900 = 2,000.
                    for (int f = 0; f < z.file; ++f, ++n)
                        scrivi(cartella / ("f" + std::to_string(f)), std::string(200 + (n % 7) * 900, 'v'));
                }
            }
        }
        // Written last, so its presence means every loop ended, and beside casa, so it is not
        // measured with the home.
        scrivi(fatto, std::to_string(n));
    }
};

const CasaGenerata& casaGenerata() {
    static const CasaGenerata c;
    return c;
}

std::vector<std::string> ambienteCon(const fs::path& casa, const fs::path& radice) {
    std::vector<std::string> e;
    for (char** v = environ; v && *v; ++v) {
        const std::string voce(*v);
        // The inherited values must go, or the child would get two HOME entries and settings from
        // the caller's shell.
        if (voce.starts_with("HOME=") || voce.starts_with("VELTO_")) continue;
        e.push_back(voce);
    }
    e.push_back("HOME=" + casa.string());
    e.push_back("VELTO_PROVA_RADICE=" + radice.string());
    return e;
}

std::string eseguibileDiProva() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "VeltoDiProva").string();
}

// gdu and du on the same home, as counters beside the run being measured.
void confronta(benchmark::State& stato, double secondi, const CasaGenerata& c) {
    const auto env = ambienteCon(c.casa, c.radice);
    const Esito du = esegui({"/usr/bin/du", "-sx", c.casa.string()}, env);
    stato.counters["du_s"] = du.secondi;
    // Above 1 means the measured run was slower than du: 3 s against 2 s gives 1.5. Each iteration
    // overwrites the counters, so the last one is reported.
    stato.counters["rapporto_du"] = secondi / du.secondi;
    if (fs::exists("/usr/bin/gdu")) {
        const Esito gdu = esegui({"/usr/bin/gdu", "-n", "-p", "-x", c.casa.string()}, env);
        stato.counters["gdu_s"] = gdu.secondi;
        stato.counters["gdu_picco_KiB"] = static_cast<double>(gdu.piccoKiB);
        stato.counters["rapporto_gdu"] = secondi / gdu.secondi;
    }
}

void AnalisiNelFiglio(benchmark::State& stato) {
    const auto& c = casaGenerata();
    const std::string figlio = eseguibileDiProva();
    for (auto _ : stato) {
        const Esito e = esegui({figlio, "--analisi-figlio", "--grado", "intermedio"}, ambienteCon(c.casa, c.radice));
        if (e.stato != 0) stato.SkipWithError("il figlio non ha finito");
        // Only this time counts, since the benchmark uses manual time; the comparison below stays
        // out of it.
        stato.SetIterationTime(e.secondi);
        stato.counters["figlio_picco_KiB"] = static_cast<double>(e.piccoKiB);
        confronta(stato, e.secondi, c);
    }
    stato.counters["file"] = fileNellaCasa;
}
BENCHMARK(AnalisiNelFiglio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void AnalisiInQuestoProcesso(benchmark::State& stato) {
    const auto& c = casaGenerata();
    // Kept so that benchmarks run later in this process find the places as they were.
    const velto::Luoghi prima = velto::luoghi();
    velto::Luoghi l = prima;
    l.casa = c.casa;
    l.radice = c.radice;
    velto::impostaLuoghi(l);
    for (auto _ : stato) {
        const auto inizio = Orologio::now();
        velto::AnalisiProfonda analisi(velto::GradoControllo::intermedio);
        const auto r = analisi.analizza([](const std::string&, double) {});
        benchmark::DoNotOptimize(r.visto);
        const double secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
        stato.SetIterationTime(secondi);
        // Called after the clock has been read, so its cost is not in the measured time.
        velto::svuotaTabellaGemelle();
        confronta(stato, secondi, c);
    }
    // The peak covers the whole life of the process, including building the home if that happened
    // here, but not the du and gdu children.
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    stato.counters["processo_picco_KiB"] = static_cast<double>(uso.ru_maxrss);
    velto::impostaLuoghi(prima);
}
BENCHMARK(AnalisiInQuestoProcesso)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
