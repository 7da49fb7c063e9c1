// Removing a large tree: the executor's descriptor-relative removal against
// `rm -rf` on the same tree, in time and in peak memory. The executor keeps one
// open folder per level, so its peak must not grow with the number of files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "piattaforma/Luoghi.h"

namespace {

namespace fs = std::filesystem;

// A home of its own, so the run's log and checks stay inside it.
const fs::path& casaDiProva() {
    static const fs::path casa = [] {
        std::string modello = (fs::temp_directory_path() / "velto-bench-XXXXXX").string();
        if (!mkdtemp(modello.data())) std::abort();
        velto::Luoghi l = velto::luoghi();
        l.casa = modello;
        l.datiUtente = l.casa / ".local/share";
        l.configUtente = l.casa / ".config";
        l.cacheUtente = l.casa / ".cache";
        velto::impostaLuoghi(l);
        // One empty run first: the log writer's formatters are made once per
        // process and would otherwise count as the first tree's memory.
        velto::eseguiPulizia({}, "prova", {}, 0);
        return l.casa;
    }();
    return casa;
}

// `file` files spread over folders of 100 files, 10 folders per upper folder.
fs::path creaAlbero(std::int64_t file) {
    const fs::path radice = casaDiProva() / "Library/Caches/albero";
    for (std::int64_t i = 0; i < file; ++i) {
        const fs::path cartella = radice / std::to_string(i / 1000) / std::to_string(i / 100 % 10);
        if (i % 100 == 0) fs::create_directories(cartella);
        const int fd = ::open((cartella / ("f" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            (void)!::write(fd, "x", 1);
            ::close(fd);
        }
    }
    return radice;
}

// The process's peak resident memory (kB) since the last reset.
long piccoKb() {
    std::ifstream s("/proc/self/status");
    std::string riga;
    while (std::getline(s, riga)) {
        if (riga.starts_with("VmHWM:")) return std::stol(riga.substr(6));
    }
    return 0;
}

void azzeraPicco() { std::ofstream("/proc/self/clear_refs") << "5"; }

long rssKb() {
    std::ifstream s("/proc/self/status");
    std::string riga;
    while (std::getline(s, riga)) {
        if (riga.starts_with("VmRSS:")) return std::stol(riga.substr(6));
    }
    return 0;
}

void RimozioneConEsecutore(benchmark::State& stato) {
    long crescita = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        const fs::path albero = creaAlbero(stato.range(0));
        velto::PassoPulizia passo;
        passo.voce.id = "albero";
        passo.voce.titolo = "Albero di prova";
        passo.voce.azione = velto::VoceSpazio::Azione::elimina();
        passo.voce.percorsi = {albero.string()};
        passo.esistenti = passo.voce.percorsi;
        velto::ContestoPulizia contesto;
        contesto.programmaAttivo = {};
        azzeraPicco();
        const long base = rssKb();
        stato.ResumeTiming();
        const auto esito = velto::eseguiPulizia({passo}, "prova", {}, 0, contesto);
        stato.PauseTiming();
        crescita = std::max(crescita, piccoKb() - base);
        if (esito.fatte.empty() || fs::exists(albero)) stato.SkipWithError("the tree did not go");
        stato.ResumeTiming();
    }
    stato.counters["file"] = static_cast<double>(stato.range(0));
    stato.counters["piccoInPiu_kB"] = static_cast<double>(crescita);
}
BENCHMARK(RimozioneConEsecutore)->Arg(10'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void RimozioneConRm(benchmark::State& stato) {
    long picco = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        const fs::path albero = creaAlbero(stato.range(0));
        stato.ResumeTiming();
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            ::execl("/usr/bin/rm", "rm", "-rf", "--", albero.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int esito = 0;
        rusage uso{};
        ::wait4(figlio, &esito, 0, &uso);
        stato.PauseTiming();
        picco = std::max(picco, uso.ru_maxrss);
        if (fs::exists(albero)) stato.SkipWithError("rm did not remove the tree");
        stato.ResumeTiming();
    }
    stato.counters["file"] = static_cast<double>(stato.range(0));
    stato.counters["piccoProcesso_kB"] = static_cast<double>(picco);
}
BENCHMARK(RimozioneConRm)->Arg(10'000)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
