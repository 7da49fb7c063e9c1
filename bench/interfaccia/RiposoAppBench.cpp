// The app at rest, with a fresh home of its own and offscreen. "Appena
// avviata": Velto from the build tree left alone for ten seconds. "Dopo l'uso":
// the harness (the product's own entry) runs a check, visits every page of the
// window, closes it and runs the panel's search; three minutes after that the
// process is sampled. Each is sampled once a second for a minute: resident
// memory (mean and highest, as `top` shows it), the anonymous part, the shared
// libraries mapped and the share of one core used (goals: under 80 MB and
// under 0.5 % of a core).
// Run: build/bin/bench_interfaccia --benchmark_filter=Riposo
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Lettura {
    long residenteKiB = 0;
    long anonimaKiB = 0;
    long tick = 0;   // user + system time, in clock ticks
};

Lettura leggi(pid_t pid) {
    Lettura l;
    std::ifstream stato("/proc/" + std::to_string(pid) + "/status");
    for (std::string riga; std::getline(stato, riga);) {
        if (riga.starts_with("VmRSS:")) l.residenteKiB = std::stol(riga.substr(6));
        if (riga.starts_with("RssAnon:")) l.anonimaKiB = std::stol(riga.substr(8));
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string tutto((std::istreambuf_iterator<char>(stat)), {});
    const auto fine = tutto.rfind(')');
    if (fine == std::string::npos) return l;
    std::istringstream campi(tutto.substr(fine + 2));
    std::string c;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && campi >> c; ++i) {
        if (i == 14) utime = std::stol(c);
        if (i == 15) stime = std::stol(c);
    }
    l.tick = utime + stime;
    return l;
}

std::size_t librerieMappate(pid_t pid) {
    std::ifstream mappe("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> librerie;
    for (std::string riga; std::getline(mappe, riga);)
        if (const auto barra = riga.find('/'); barra != std::string::npos && riga.find(".so", barra) != std::string::npos)
            librerie.insert(riga.substr(barra));
    return librerie.size();
}

struct Avviata {
    pid_t pid = -1;
    int uscita = -1;   // the read end of its standard output, or -1
};

Avviata avvia(const std::vector<std::string>& argomenti, const fs::path& casa, bool leggiUscita) {
    std::vector<std::string> env;
    for (char** v = environ; v && *v; ++v) {
        const std::string voce(*v);
        if (voce.starts_with("HOME=") || voce.starts_with("XDG_") || voce.starts_with("VELTO_") ||
            voce.starts_with("QT_QPA_PLATFORM="))
            continue;
        env.push_back(voce);
    }
    env.push_back("HOME=" + casa.string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> a, e;
    for (const auto& s : argomenti) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (auto& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    int tubo[2] = {-1, -1};
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    if (leggiUscita && ::pipe(tubo) == 0) {
        posix_spawn_file_actions_adddup2(&azioni, tubo[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&azioni, tubo[0]);
        posix_spawn_file_actions_addclose(&azioni, tubo[1]);
    }
    Avviata avviata;
    if (posix_spawn(&avviata.pid, a[0], &azioni, nullptr, a.data(), e.data()) != 0) avviata.pid = -1;
    posix_spawn_file_actions_destroy(&azioni);
    if (tubo[1] >= 0) ::close(tubo[1]);
    avviata.uscita = tubo[0];
    return avviata;
}

// Reads the child's output until `riga` comes through; false when it ends or
// `limite` passes first.
bool aspettaRiga(int fd, const std::string& riga, std::chrono::seconds limite) {
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    std::string letto;
    char blocco[4096];
    while (letto.find(riga) == std::string::npos) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - std::chrono::steady_clock::now());
        if (resta <= 0ms) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(resta.count())) <= 0) continue;
        const ssize_t n = ::read(fd, blocco, sizeof blocco);
        if (n <= 0) return false;
        letto.append(blocco, static_cast<std::size_t>(n));
    }
    return true;
}

void campiona(benchmark::State& stato, pid_t pid) {
    const Lettura inizio = leggi(pid);
    long somma = 0, massimo = 0, anonima = 0;
    constexpr int secondi = 60;
    for (int s = 0; s < secondi; ++s) {
        std::this_thread::sleep_for(1s);
        const Lettura l = leggi(pid);
        somma += l.residenteKiB;
        massimo = std::max(massimo, l.residenteKiB);
        anonima = l.anonimaKiB;
    }
    const Lettura fine = leggi(pid);
    stato.counters["residente_medio_MiB"] = static_cast<double>(somma) / secondi / 1024;
    stato.counters["residente_massimo_MiB"] = static_cast<double>(massimo) / 1024;
    stato.counters["anonima_MiB"] = static_cast<double>(anonima) / 1024;
    stato.counters["librerie"] = static_cast<double>(librerieMappate(pid));
    stato.counters["processore_pct"] =
        100.0 * static_cast<double>(fine.tick - inizio.tick) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / secondi;
}

void riposo(benchmark::State& stato, bool dopoUso) {
    const fs::path cartella = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path casa = fs::temp_directory_path() / ("velto-bench-riposo-" + std::to_string(::getpid()));
    fs::create_directories(casa);
    const std::vector<std::string> argomenti =
        dopoUso ? std::vector<std::string>{(cartella / "VeltoProve").string(), "--prova-riposo", "--tutte-le-pagine"}
                : std::vector<std::string>{(cartella / "Velto").string()};
    for (auto _ : stato) {
        const Avviata app = avvia(argomenti, casa, dopoUso);
        if (app.pid < 0) {
            stato.SkipWithError("Velto non parte");
            break;
        }
        bool pronta = true;
        std::thread scarica;
        if (dopoUso) {
            // From the end of the use, the window has been closed for three minutes.
            pronta = aspettaRiga(app.uscita, "da qui si misura", 600s);
            // Its later lines are drained, so a full pipe never stops it.
            scarica = std::thread([fd = app.uscita] {
                char blocco[4096];
                while (::read(fd, blocco, sizeof blocco) > 0) {
                }
            });
            if (pronta) std::this_thread::sleep_for(180s);
        } else {
            std::this_thread::sleep_for(10s);
        }
        if (pronta) campiona(stato, app.pid);
        ::kill(app.pid, SIGTERM);
        ::waitpid(app.pid, nullptr, 0);
        if (scarica.joinable()) scarica.join();
        if (app.uscita >= 0) ::close(app.uscita);
        if (!pronta) {
            stato.SkipWithError("l'uso non è finito in 10 minuti");
            break;
        }
    }
    fs::remove_all(casa);
}

void RiposoAppenaAvviata(benchmark::State& stato) { riposo(stato, false); }
void RiposoDopoLUso(benchmark::State& stato) { riposo(stato, true); }
BENCHMARK(RiposoAppenaAvviata)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(RiposoDopoLUso)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
