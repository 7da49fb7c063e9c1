// The figures of a property list made to expand: 1,000 references to a list
// of 1,000 references to one 64-byte text (a few kilobytes on disk, a million
// values and 64 MB once every reference is followed).
// - the arrival child's verdict on an app whose Info.plist it is: wall time
//   and the child's peak memory; goal a verdict within 2 s;
// - the window's readers of it: the plain reader, the settings store holding
//   it as a value, the uninstaller's list of five such apps in ~/Applications:
//   how far each raises this process's peak memory; goal under 100 MB.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Sentinella/EsitoArrivo.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"
#include "supporto/PlistDiProva.h"

namespace {
namespace fs = std::filesystem;
using namespace velto;

std::string infoPlistCondiviso(const std::string& nome) {
    return prova::dizionarioCondiviso({{"CFBundleIdentifier", "com.esempio." + nome}, {"CFBundleExecutable", nome}},
                                      "Risate", 1000, 1000, 64);
}

fs::path appCondivisa(const fs::path& cartella, const std::string& nome) {
    const fs::path app = cartella / (nome + ".app");
    prova::scriviFile(app / "Contents/Info.plist", infoPlistCondiviso(nome));
    prova::scriviFile(app / "Contents/MacOS" / nome, "#!/bin/sh\n");
    return app;
}

struct Corsa {
    double secondi = 0;
    long piccoKiB = 0;
    std::string uscita;
    bool riuscita = false;
};

// One run of the request's program, waited for with its resource use (the
// peak of that child alone), its output read to the end.
Corsa corri(const RichiestaProcesso& r) {
    std::vector<std::string> argomenti{r.eseguibile.string()};
    argomenti.insert(argomenti.end(), r.argomenti.begin(), r.argomenti.end());
    std::vector<char*> argv, envp;
    for (auto& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> ambiente = r.ambiente.value_or(std::vector<std::string>{});
    for (auto& a : ambiente) envp.push_back(a.data());
    envp.push_back(nullptr);
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    const auto inizio = std::chrono::steady_clock::now();
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::dup2(tubo[1], 1);
        ::close(tubo[0]);
        ::close(tubo[1]);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(tubo[1]);
    Corsa c;
    char buffer[4096];
    for (ssize_t n; (n = ::read(tubo[0], buffer, sizeof buffer)) > 0;) c.uscita.append(buffer, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    int stato = 0;
    rusage uso{};
    ::wait4(figlio, &stato, 0, &uso);
    c.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    c.piccoKiB = uso.ru_maxrss;
    c.riuscita = WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    return c;
}

void BM_VerdettoAppConInfoPlistCondiviso(benchmark::State& stato) {
    prova::LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path app = appCondivisa(luoghi.casa() / "Downloads", "Risate");
    const auto richiesta = prova::richiestaVeltoDiProva({"--controlla-arrivi", app.string()}, luoghi.casa(), luoghi.radice());
    double secondi = 0;
    long picco = 0;
    std::string livello;
    for (auto _ : stato) {
        const Corsa c = corri(richiesta);
        const auto esiti = esitiDaJson(c.uscita);
        if (!c.riuscita || !esiti || esiti->size() != 1) stato.SkipWithError("il figlio non ha dato il verdetto");
        else livello = testoDelLivello(esiti->front().livello);
        secondi = std::max(secondi, c.secondi);
        picco = std::max(picco, c.piccoKiB);
    }
    stato.counters["verdetto_s_max"] = secondi;
    stato.counters["piccoFiglio_MiB"] = static_cast<double>(picco) / 1024;
    stato.SetLabel("livello " + livello);
}
BENCHMARK(BM_VerdettoAppConInfoPlistCondiviso)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

long campoStatoKiB(const char* campo) {
    std::ifstream s("/proc/self/status");
    for (std::string riga; std::getline(s, riga);)
        if (riga.starts_with(campo)) return std::stol(riga.substr(std::string(campo).size()));
    return 0;
}

// How far `lettura` raises this process's peak resident memory above where it stood.
double crescitaMiB(const std::function<void()>& lettura) {
    ::malloc_trim(0);   // what an earlier reading freed leaves the count
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from here
    const long prima = campoStatoKiB("VmRSS:");
    lettura();
    return static_cast<double>(campoStatoKiB("VmHWM:") - prima) / 1024;
}

void misuraLettore(benchmark::State& stato, const std::function<void()>& lettura) {
    double crescita = 0;
    for (auto _ : stato) crescita = std::max(crescita, crescitaMiB(lettura));
    stato.counters["piccoInPiu_MiB"] = crescita;
}

void BM_LetturaInfoPlistCondiviso(benchmark::State& stato) {
    prova::CartellaTemporanea t;
    const fs::path app = appCondivisa(t.percorso(), "Risate");
    misuraLettore(stato, [&] { benchmark::DoNotOptimize(leggiPlist(app / "Contents/Info.plist")); });
}
BENCHMARK(BM_LetturaInfoPlistCondiviso)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ImpostazioniConValoreCondiviso(benchmark::State& stato) {
    prova::CartellaTemporanea t;
    const std::string byte = prova::dizionarioCondiviso({{"suoni.tema", "classico"}}, "suoni.volume", 1000, 1000, 64);
    misuraLettore(stato, [&] {
        prova::scriviFile(t / "com.zelk.velto.plist", byte);
        Impostazioni impostazioni(t / "com.zelk.velto.plist", true);
        benchmark::DoNotOptimize(impostazioni.leggi("suoni.volume"));
    });
}
BENCHMARK(BM_ImpostazioniConValoreCondiviso)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_AppInstallateConInfoPlistCondivisi(benchmark::State& stato) {
    prova::LuoghiDiProva luoghi;
    for (int i = 0; i < 5; ++i) appCondivisa(luoghi.casa() / "Applications", "Risate" + std::to_string(i));
    misuraLettore(stato, [] { benchmark::DoNotOptimize(leggiAppInstallate()); });
}
BENCHMARK(BM_AppInstallateConInfoPlistCondivisi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
