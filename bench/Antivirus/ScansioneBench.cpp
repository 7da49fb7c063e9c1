// The scan child's figures:
// - files per second of a `veloce` scan on a fixed tree of 4,000 files in the
//   downloads folder, in the background (4 workers at low priority, argument
//   0) and as a foreground scan (every processor, argument 1), against
//   `yara -r -p 4` with the same rules on the same tree in the same run
//   (target: at least as fast);
// - the whole-disk list on a tree of 200,000 files against
//   `find -xdev -type f` on the same tree;
// - the peak memory of the whole-disk list, each size in a child of its own:
//   it should grow with the list of paths only, not with the files' bytes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "RadiceAntivirus.h"
#include "motore/Antivirus/DriverScansione.h"
#include "motore/Antivirus/Profondo.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;
using Cronometro = std::chrono::steady_clock;

const AvanzamentoScansione muto = [](std::string_view, std::int64_t, std::int64_t) {};

// A fixture system root with the product's rules and a home inside it.
struct Albero : bench::RadiceAntivirus {
    explicit Albero(const char* nome) : RadiceAntivirus(nome, false) {}
    // `quanti` files of `byte` printable random bytes, 500 to a folder.
    void riempi(const fs::path& dove, int quanti, std::size_t byte) const {
        std::mt19937 caso(5);
        std::string dati(byte, ' ');
        for (int i = 0; i < quanti; ++i) {
            for (char& c : dati) c = static_cast<char>(caso() % 96 + 32);
            bench::scriviFile(dove / ("c" + std::to_string(i / 500)) / ("f" + std::to_string(i)), dati);
        }
    }
};

double secondiDi(const fs::path& programma, const std::vector<std::string>& argomenti) {
    RichiestaProcesso p;
    p.eseguibile = programma;
    p.argomenti = argomenti;
    p.massimoByte = 0;
    const auto inizio = Cronometro::now();
    const auto e = eseguiProcesso(p);
    if (!e.avviato) return -1;
    return std::chrono::duration<double>(Cronometro::now() - inizio).count();
}

void BM_VeloceControYara(benchmark::State& stato) {
    Albero a("veloce");
    const int quanti = 4000;
    a.riempi(luoghi().casa / "Downloads", quanti, 16 * 1024);
    MondoScansione mondo;
    mondo.controlli = {};
    mondo.lettura = {[] { return false; }, {}};
    double nostro = 0, yara = 0;
    std::int64_t file = 0;
    const fs::path r = luoghi().risorse / "XProtect.bundle/Contents/Resources";
    for (auto _ : stato) {
        ScansioneAntivirus s(ModoAntivirus::veloce, stato.range(0) == 1);
        const auto inizio = Cronometro::now();
        const auto e = eseguiScansione(s, muto, mondo);
        nostro += std::chrono::duration<double>(Cronometro::now() - inizio).count();
        file = e ? e->file : -1;
        yara += secondiDi("/usr/bin/yara", {"-r", "-p", "4", "-f", "apple:" + (r / "XProtect.yara").string(),
                                            "copioni:" + (r / "XPScripts.yr").string(),
                                            (luoghi().casa / "Downloads").string()});
    }
    const double n = static_cast<double>(stato.iterations());
    stato.counters["file"] = static_cast<double>(file);
    stato.counters["velto_file_al_s"] = quanti / (nostro / n);
    stato.counters["yara_p4_file_al_s"] = quanti / (yara / n);
}
BENCHMARK(BM_VeloceControYara)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DiscoInteroControFind(benchmark::State& stato) {
    Albero a("disco");
    a.riempi(luoghi().radice / "dati", 200'000, 16);
    double nostro = 0, find = 0;
    std::size_t lista = 0;
    for (auto _ : stato) {
        Profondo p(false, [] { return false; }, LetturaSistema{[] { return false; }, {}});
        const auto inizio = Cronometro::now();
        lista = p.fileDelDisco(muto).size();
        nostro += std::chrono::duration<double>(Cronometro::now() - inizio).count();
        find += secondiDi("/usr/bin/find", {luoghi().radice.string(), "-xdev", "-type", "f"});
    }
    const double n = static_cast<double>(stato.iterations());
    stato.counters["lista"] = static_cast<double>(lista);
    stato.counters["velto_s"] = nostro / n;
    stato.counters["find_s"] = find / n;
}
BENCHMARK(BM_DiscoInteroControFind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Peak memory of the whole-disk list over trees of 20,000 and 200,000 small
// files, measured in a child so that each peak is its own.
void BM_MemoriaDiscoIntero(benchmark::State& stato) {
    const int quanti = static_cast<int>(stato.range(0));
    Albero a("memoria");
    a.riempi(luoghi().radice / "dati", quanti, 8);
    long piccoKiB = 0;
    for (auto _ : stato) {
        const pid_t figlio = fork();
        if (figlio == 0) {
            Profondo p(false, [] { return false; }, LetturaSistema{[] { return false; }, {}});
            _exit(p.fileDelDisco(muto).empty() ? 0 : 1);
        }
        int st = 0;
        rusage uso{};
        wait4(figlio, &st, 0, &uso);
        piccoKiB = uso.ru_maxrss;
    }
    stato.counters["file"] = quanti;
    stato.counters["picco_KiB"] = static_cast<double>(piccoKiB);
}
BENCHMARK(BM_MemoriaDiscoIntero)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
