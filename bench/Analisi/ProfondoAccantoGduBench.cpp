// The deep analysis beside gdu over the same places, the home and /usr (which
// the analysis weighs for its "File di sistema" row), both run as an ordinary
// user (uid 65534, who owns the generated home): the analysis is not given a
// stand-in system root, so it sees this machine as a user would. Homes of
// about 250,000 and 1,000,000 entries (bench/Analisi/CasaProgetti.h) and an
// empty one. Goals: the analysis at most 0.8 times gdu's wall time warm and
// at most 1.0 times cold, its peak under 64 MB.
// Warm: each tool runs once before the timed runs. Cold: the page cache is
// dropped before each tool and the tool's program and libraries are read back
// in first (by a run on an empty folder), so both pay for the disk alone.
// gdu takes one folder a run: its time is that of the home plus that of /usr.
// Needs root (to drop the caches and to become uid 65534); skipped otherwise.
// Run: build/bin/bench_Analisi --benchmark_filter=AccantoGdu
// (VELTO_BENCH_FIGLIO=<another VeltoDiProva> measures that build instead.)
#include <benchmark/benchmark.h>

#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AiutiBench.h"
#include "CasaProgetti.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using velto::bench::CasaProgetti;
using velto::bench::Esito;
using velto::bench::esegui;
using velto::bench::scrivi;

constexpr uid_t nessuno = 65534;

int cediANessuno(const char* p, const struct stat*, int, FTW*) {
    return ::lchown(p, nessuno, nessuno) == 0 ? 0 : 1;
}

// The home handed to uid 65534 once, so the analysis can keep its own cache
// (remembered fingerprints and sizes) in it as on a real machine.
bool diNessuno(const fs::path& base, const fs::path& casa) {
    const fs::path segno = base / "di-nessuno";
    if (fs::exists(segno)) return true;
    if (::nftw(casa.c_str(), cediANessuno, 64, FTW_PHYS) != 0) return false;
    scrivi(segno, "");
    return true;
}

const CasaProgetti& casaQuarto() {
    static const CasaProgetti c("velto-bench-casa-quarto", 1);
    return c;
}

const CasaProgetti& casaMilione() {
    static const CasaProgetti c("velto-bench-casa-milione", 4);
    return c;
}

const fs::path& casaVuota() {
    static const fs::path c = [] {
        const fs::path base = fs::temp_directory_path() / "velto-bench-casa-vuota";
        fs::create_directories(base / "casa");
        ::lchown((base / "casa").c_str(), nessuno, nessuno);
        fs::create_directories(base / "vuota");
        return base / "casa";
    }();
    return c;
}

// An empty folder both tools are pointed at to read their programs back in.
fs::path cartellaVuota() { return casaVuota().parent_path() / "vuota"; }

// The environment of a user logged in with this home and the defaults.
std::vector<std::string> ambiente(const fs::path& casa) {
    std::vector<std::string> e;
    for (char** v = environ; v && *v; ++v) {
        const std::string voce(*v);
        if (voce.starts_with("HOME=") || voce.starts_with("VELTO_") || voce.starts_with("XDG_") ||
            voce.starts_with("TMPDIR=") || voce.starts_with("USER=") || voce.starts_with("LOGNAME="))
            continue;
        e.push_back(voce);
    }
    e.push_back("HOME=" + casa.string());
    e.push_back("USER=nobody");
    e.push_back("LOGNAME=nobody");
    return e;
}

std::vector<std::string> comeNessuno(std::vector<std::string> argv) {
    std::vector<std::string> a{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    a.insert(a.end(), argv.begin(), argv.end());
    return a;
}

// VeltoDiProva next to this program, or the one VELTO_BENCH_FIGLIO names
// (an older build, to set figures before and after a change side by side).
std::string figlio() {
    if (const char* altro = std::getenv("VELTO_BENCH_FIGLIO"); altro && *altro) return altro;
    return (fs::read_symlink("/proc/self/exe").parent_path() / "VeltoDiProva").string();
}

bool svuotaCache() {
    ::sync();
    std::ofstream f("/proc/sys/vm/drop_caches");
    f << "3\n";
    f.flush();
    return static_cast<bool>(f);
}

struct Misura {
    double secondi = 0;
    long piccoKiB = 0;
    bool riuscita = true;
};

Misura analisi(const fs::path& casa, bool freddo) {
    const auto env = ambiente(casa);
    if (freddo) {
        svuotaCache();
        esegui(comeNessuno({figlio(), "--mappa-figlio", cartellaVuota().string()}), env);
    }
    const Esito e = esegui(comeNessuno({figlio(), "--analisi-figlio", "--grado", "profondo"}), env);
    return {e.secondi, e.piccoKiB, e.stato == 0};
}

Misura gdu(const fs::path& casa, bool freddo) {
    const auto env = ambiente(casa);
    Misura m;
    if (freddo) {
        svuotaCache();
        esegui(comeNessuno({"/usr/bin/gdu", "-n", "-p", "-x", cartellaVuota().string()}), env);
    }
    for (const std::string& luogo : {casa.string(), std::string("/usr")}) {
        const Esito g = esegui(comeNessuno({"/usr/bin/gdu", "-n", "-p", "-x", luogo}), env);
        m.secondi += g.secondi;
        m.piccoKiB = std::max(m.piccoKiB, g.piccoKiB);
        m.riuscita = m.riuscita && g.stato == 0;
    }
    return m;
}

void accanto(benchmark::State& stato, const fs::path& casa, long voci, bool freddo) {
    if (::geteuid() != 0) {
        stato.SkipWithError("servono i permessi di root (svuotare la cache, diventare l'utente 65534)");
        return;
    }
    if (!fs::exists("/usr/bin/gdu")) {
        stato.SkipWithError("gdu non è installato");
        return;
    }
    if (!freddo) {   // each tool once, untimed, so the timed runs find the caches warm
        analisi(casa, false);
        gdu(casa, false);
    }
    double velto = 0, altro = 0, piccoVelto = 0, piccoGdu = 0;
    for (auto _ : stato) {
        const Misura v = analisi(casa, freddo);
        const Misura g = gdu(casa, freddo);
        if (!v.riuscita || !g.riuscita) {
            stato.SkipWithError("un'analisi non ha finito");
            return;
        }
        stato.SetIterationTime(v.secondi);
        velto += v.secondi;
        altro += g.secondi;
        piccoVelto = std::max(piccoVelto, static_cast<double>(v.piccoKiB) / 1024);
        piccoGdu = std::max(piccoGdu, static_cast<double>(g.piccoKiB) / 1024);
    }
    stato.counters["velto_s"] = benchmark::Counter(velto, benchmark::Counter::kAvgIterations);
    stato.counters["gdu_s"] = benchmark::Counter(altro, benchmark::Counter::kAvgIterations);
    stato.counters["rapporto_gdu"] = velto / altro;
    stato.counters["velto_picco_MiB"] = piccoVelto;
    stato.counters["gdu_picco_MiB"] = piccoGdu;
    stato.counters["voci"] = static_cast<double>(voci);
}

void casaDi(benchmark::State& stato, const CasaProgetti& c, bool freddo) {
    if (::geteuid() == 0 && !diNessuno(c.base, c.casa)) {
        stato.SkipWithError("la casa generata non si può dare all'utente 65534");
        return;
    }
    accanto(stato, c.casa, c.voci, freddo);
}

void AccantoGduQuarto(benchmark::State& s) { casaDi(s, casaQuarto(), false); }
void AccantoGduQuartoFreddo(benchmark::State& s) { casaDi(s, casaQuarto(), true); }
void AccantoGduMilione(benchmark::State& s) { casaDi(s, casaMilione(), false); }
void AccantoGduMilioneFreddo(benchmark::State& s) { casaDi(s, casaMilione(), true); }
void AccantoGduCasaVuota(benchmark::State& s) { accanto(s, casaVuota(), 0, false); }

BENCHMARK(AccantoGduQuarto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AccantoGduQuartoFreddo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(AccantoGduMilione)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AccantoGduMilioneFreddo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(AccantoGduCasaVuota)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
