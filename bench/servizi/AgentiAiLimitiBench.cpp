// One reading of the launch agents when a hundred of them each sit just under
// one list's limits (49,000 values and 4,165,000 bytes once their shared
// references are followed; about 50 KB each on disk): the pass's own budget
// reads a few and gives the rest as not read. The time of the whole pass, and
// the peak memory of the process after it, in a child of its own so that the
// peak is the pass's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "piattaforma/Luoghi.h"
#include "piattaforma/ServiziAllAvvio.h"
#include "supporto/PlistDiProva.h"

namespace {

namespace fs = std::filesystem;

void AgentiAiLimiti(benchmark::State& stato) {
    std::string modello = (fs::temp_directory_path() / "velto-bench-agenti-XXXXXX").string();
    if (!mkdtemp(modello.data())) std::abort();
    const fs::path cartella = modello;
    const fs::path agenti = cartella / "casa/Library/LaunchAgents";
    fs::create_directories(agenti);
    for (int i = 0; i < 100; ++i) {
        const std::string nome = "com.ostile." + std::to_string(i);
        std::ofstream(agenti / (nome + ".plist"), std::ios::binary)
            << velto::prova::dizionarioCondiviso({{"Label", nome}, {"Program", "/opt/ostile"}}, "ProgramArguments", 70,
                                                 700, 85);
    }
    velto::Luoghi l = velto::luoghi();
    const velto::Luoghi precedenti = l;
    l.casa = cartella / "casa";
    l.radice = cartella / "radice";
    velto::impostaLuoghi(l);
    long piccoKb = 0;
    std::size_t nonLetti = 0;
    for (auto _ : stato) {
        int tubo[2];
        if (pipe(tubo) != 0) std::abort();
        const pid_t figlio = fork();
        if (figlio == 0) {
            std::size_t n = 0;
            for (const auto& v : velto::leggiVociAvvio()) n += v.illegibile.has_value();
            rusage uso{};
            getrusage(RUSAGE_SELF, &uso);
            const long cifre[2] = {uso.ru_maxrss, static_cast<long>(n)};
            if (write(tubo[1], cifre, sizeof cifre) != sizeof cifre) _exit(1);
            _exit(0);
        }
        close(tubo[1]);
        long cifre[2] = {0, 0};
        if (read(tubo[0], cifre, sizeof cifre) != sizeof cifre) std::abort();
        close(tubo[0]);
        waitpid(figlio, nullptr, 0);
        piccoKb = cifre[0];
        nonLetti = static_cast<std::size_t>(cifre[1]);
    }
    stato.counters["picco_MB"] = static_cast<double>(piccoKb) / 1024.0;
    stato.counters["non_letti"] = static_cast<double>(nonLetti);
    velto::impostaLuoghi(precedenti);
    std::error_code e;
    fs::remove_all(cartella, e);
}
BENCHMARK(AgentiAiLimiti)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
