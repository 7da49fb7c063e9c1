// The safe-junk search on a synthetic caches tree of 100,000 empty files
// (metadata only): two old tool caches that are sized, one young cache that
// must never be sized; against `find` listing the allocated blocks of the same tree.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "motore/Monitor/SpazzaturaSicura.h"
#include "piattaforma/Luoghi.h"

namespace {

namespace fs = std::filesystem;
using namespace velto;

constexpr int fileInTutto = 100'000;
constexpr int filePerCartella = 500;

void invecchia(const fs::path& p, int giorni) {
    timespec t{::time(nullptr) - giorni * 86400, 0};
    const timespec tempi[2] = {t, t};
    ::utimensat(AT_FDCWD, p.c_str(), tempi, AT_SYMLINK_NOFOLLOW);
}

struct CasaDiProva {
    fs::path casa;
    Luoghi precedenti = luoghi();
    CasaDiProva() {
        char modello[] = "/tmp/velto-bench-casa-XXXXXX";
        casa = ::mkdtemp(modello);
        const fs::path cache = casa / "Library/Caches";
        const char* cartelle[] = {"Homebrew", "pip", "yarn"};   // yarn is written now: never sized
        for (int i = 0; i < fileInTutto; ++i) {
            const fs::path d = cache / cartelle[i % 3] / ("p" + std::to_string(i / (3 * filePerCartella)));
            if (i % (3 * filePerCartella) < 3) fs::create_directories(d);
            std::ofstream(d / ("f" + std::to_string(i)));
        }
        for (const char* c : {"Homebrew", "pip"}) {
            for (const auto& e : fs::directory_iterator(cache / c)) invecchia(e.path(), 30);
            invecchia(cache / c, 30);
        }
        Luoghi l = precedenti;
        l.casa = casa;
        impostaLuoghi(l);
    }
    ~CasaDiProva() {
        impostaLuoghi(precedenti);
        std::error_code ec;
        fs::remove_all(casa, ec);
    }
};

CasaDiProva& casaDiProva() {
    static CasaDiProva c;
    return c;
}

void BM_TrovaSpazzaturaSicura(benchmark::State& stato) {
    casaDiProva();
    for (auto _ : stato) benchmark::DoNotOptimize(trovaSpazzaturaSicura());
}
BENCHMARK(BM_TrovaSpazzaturaSicura)->Unit(benchmark::kMillisecond);

void BM_FindStessoAlbero(benchmark::State& stato) {
    const std::string comando =
        "find '" + (casaDiProva().casa / "Library/Caches").string() + "' -printf '%b\\n' > /dev/null";
    for (auto _ : stato) benchmark::DoNotOptimize(std::system(comando.c_str()));
}
BENCHMARK(BM_FindStessoAlbero)->Unit(benchmark::kMillisecond);

}  // namespace
