// The app at rest: Velto started from the build tree (offscreen, with a fresh
// home of its own), left alone for ten seconds, then sampled once a second
// for a minute: resident memory (mean and highest, as `top` shows it), the
// anonymous part, and the share of one core it uses (goals: under 80 MB and
// under 0.5 % of a core).
// Run: build/bin/bench_interfaccia --benchmark_filter=Riposo
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

void RiposoApp(benchmark::State& stato) {
    const std::string velto = (fs::read_symlink("/proc/self/exe").parent_path() / "Velto").string();
    const fs::path casa = fs::temp_directory_path() / ("velto-bench-riposo-" + std::to_string(::getpid()));
    fs::create_directories(casa);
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
    for (auto _ : stato) {
        std::vector<char*> a{const_cast<char*>(velto.c_str()), nullptr};
        std::vector<char*> e;
        for (auto& s : env) e.push_back(s.data());
        e.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, a[0], nullptr, nullptr, a.data(), e.data()) != 0) {
            stato.SkipWithError("Velto non parte");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const Lettura inizio = leggi(pid);
        long somma = 0, massimo = 0, anonima = 0;
        constexpr int secondi = 60;
        for (int s = 0; s < secondi; ++s) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const Lettura l = leggi(pid);
            somma += l.residenteKiB;
            massimo = std::max(massimo, l.residenteKiB);
            anonima = l.anonimaKiB;
        }
        const Lettura fine = leggi(pid);
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        stato.counters["residente_medio_MiB"] = static_cast<double>(somma) / secondi / 1024;
        stato.counters["residente_massimo_MiB"] = static_cast<double>(massimo) / 1024;
        stato.counters["anonima_MiB"] = static_cast<double>(anonima) / 1024;
        stato.counters["processore_pct"] =
            100.0 * static_cast<double>(fine.tick - inizio.tick) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / secondi;
    }
    fs::remove_all(casa);
}
BENCHMARK(RiposoApp)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
