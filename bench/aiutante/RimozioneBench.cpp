// The helper's removal and measuring of a 100,000-file tree, against the
// system's own tools on the same tree: `rm -rf --one-file-system` and `du -sxB1`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "aiutante/FileSicuri.h"
#include "piattaforma/Processo.h"

namespace {

namespace fs = std::filesystem;
// These two numbers shape the tree and also give the `file` counter, 100 * 1000 = 100,000.
constexpr int cartelle = 100;
constexpr int filePerCartella = 1000;   // 100,000 files in all

// A scratch folder for the run, removed at the end.
class Banco {
public:
    // mkdtemp writes the final name over the X's in place, so the template must be a writable
    // string and is read back only afterwards. If it fails the constructor throws, and the
    // destructor does not run.
    Banco() {
        std::string modello = (fs::temp_directory_path() / "velto-banco-XXXXXX").string();
        if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
        cartella_ = modello;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~Banco() {
        std::error_code ec;
        fs::remove_all(cartella_, ec);
    }
    const fs::path& cartella() const { return cartella_; }

private:
    fs::path cartella_;
};

// 100 folders of 1,000 small files each (a few bytes, like a cache).
void costruisciAlbero(const fs::path& albero) {
    fs::create_directories(albero);
    // Files are created relative to open folder descriptors, so each creation resolves one short
    // name instead of the whole path again.
    const int radice = open(albero.c_str(), O_RDONLY | O_DIRECTORY);
    for (int c = 0; c < cartelle; ++c) {
        const std::string nomeCartella = "c" + std::to_string(c);
        mkdirat(radice, nomeCartella.c_str(), 0755);
        const int fd = openat(radice, nomeCartella.c_str(), O_RDONLY | O_DIRECTORY);
        for (int f = 0; f < filePerCartella; ++f) {
            // The name is also the content: f0 holds 2 bytes, f999 holds 4.
            const std::string nome = "f" + std::to_string(f);
            const int file = openat(fd, nome.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file >= 0) {
                if (write(file, nome.data(), nome.size()) < 0) {}
                close(file);
            }
        }
        close(fd);
    }
    close(radice);
}

// Any exit status but zero throws, so a failed tool stops the run instead of leaving a misleading
// time. The time measured around this call includes starting the process.
void esegui(const std::string& programma, const std::vector<std::string>& argomenti) {
    velto::RichiestaProcesso r;
    r.eseguibile = programma;
    r.argomenti = argomenti;
    const auto e = velto::eseguiProcesso(r);
    if (e.stato != 0) throw std::runtime_error(programma + " fallito");
}

// Measuring leaves the tree as it was, so one tree, built before the timed loop, serves all five
// iterations. The path "/albero" is given relative to the folder handed to FileSicuri.
void BM_PesoFileSicuri(benchmark::State& stato) {
    Banco banco;
    costruisciAlbero(banco.cartella() / "albero");
    const velto::FileSicuri file(banco.cartella().string());
    for (auto _ : stato) benchmark::DoNotOptimize(file.peso("/albero"));
    stato.counters["file"] = cartelle * filePerCartella;
}
BENCHMARK(BM_PesoFileSicuri)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tool works in a child process, whose processor time is not in the benchmark's CPU column;
// compare the wall time with BM_PesoFileSicuri.
void BM_DuSxB1(benchmark::State& stato) {
    Banco banco;
    costruisciAlbero(banco.cartella() / "albero");
    const std::string albero = (banco.cartella() / "albero").string();
    for (auto _ : stato) esegui("/usr/bin/du", {"-sxB1", albero});
    stato.counters["file"] = cartelle * filePerCartella;
}
BENCHMARK(BM_DuSxB1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each removal uses up the tree, so every iteration builds a new one with the timer paused. Only
// the tree goes: the scratch folder that FileSicuri was given stays for the next iteration.
void BM_RimuoviFileSicuri(benchmark::State& stato) {
    Banco banco;
    const velto::FileSicuri file(banco.cartella().string());
    for (auto _ : stato) {
        stato.PauseTiming();
        costruisciAlbero(banco.cartella() / "albero");
        stato.ResumeTiming();
        benchmark::DoNotOptimize(file.rimuovi("/albero", {.soloFile = false, .etaMinima = 0, .ancheRecenti = true}));
    }
    stato.counters["file"] = cartelle * filePerCartella;
}
BENCHMARK(BM_RimuoviFileSicuri)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RmRfUnSoloFileSystem(benchmark::State& stato) {
    Banco banco;
    const std::string albero = (banco.cartella() / "albero").string();
    for (auto _ : stato) {
        stato.PauseTiming();
        costruisciAlbero(albero);
        stato.ResumeTiming();
        // The `--` ends rm's options, so what follows is taken as a path.
        esegui("/bin/rm", {"-rf", "--one-file-system", "--", albero});
    }
    stato.counters["file"] = cartelle * filePerCartella;
}
// The fixed count also bounds the untimed work: three iterations create 300,000 files.
BENCHMARK(BM_RmRfUnSoloFileSystem)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
