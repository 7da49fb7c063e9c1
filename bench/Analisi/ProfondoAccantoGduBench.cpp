// The deep analysis beside gdu and beside a floor over the same places, the
// home and /usr (which the analysis weighs for its "File di sistema" row), all
// run as an ordinary user (uid 65534, who owns the generated home): the
// analysis is not given a stand-in system root, so it sees this machine as a
// user would. Homes of about 250,000 and 1,000,000 entries
// (bench/Analisi/CasaProgetti.h) and an empty one; the disk map of the
// generated (deep) home beside gdu on that home.
// The floor is a bare parallel walk of the same places: it only lists each
// folder (getdents64 through openat) and stats each entry once (fstatat, no
// link followed, no other file system entered), on as many threads as this
// process may use cores, so every figure is also a ratio to what this machine
// can do. Each tool's CPU time (user and system) and peak memory come from
// wait4 and are given beside its wall time; every run is started by a small
// helper forked when this program starts (AiutiBench.h), so the peak is the
// tool's own and not this program's, which grows making the homes. The
// figures are the medians of the runs (the peaks, their largest).
// Goals, warm: the deep analysis at most 0.35 times gdu's wall time while using
// at most 0.5 times its CPU time, its peak under 64 MB; cold: the analysis at
// most 0.3 times gdu; the map of the deep home at most 0.3 times gdu.
// `obiettivi` is 1 when the goals hold on the medians, `obiettivi_ogni_corsa`
// when they hold on every run. Sizes are the tests' business (they compare
// every weighing with du).
// Warm: each tool runs once before the timed runs. Cold: the page cache is
// dropped before each tool and the tool's program and libraries are read back
// in first (by a run on an empty folder), so both pay for the disk alone.
// gdu takes one folder a run: its time is that of the home plus that of /usr.
// Needs root (to drop the caches and to become uid 65534); skipped otherwise.
// Run it on a quiet machine, with the same cores for every tool, e.g.
//   taskset -c 0-7 build/bin/bench_Analisi --benchmark_filter=AccantoGdu
// The analysis runs in velto-analisi, the program Velto starts it in.
// (VELTO_BENCH_FIGLIO=<another build's velto-analisi> measures that build instead.)
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// velto-analisi next to this program, or the one VELTO_BENCH_FIGLIO names
// (an older build, to set figures before and after a change side by side).
std::string figlio() {
    if (const char* altro = std::getenv("VELTO_BENCH_FIGLIO"); altro && *altro) return altro;
    return (fs::read_symlink("/proc/self/exe").parent_path() / "velto-analisi").string();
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
    double cpuSecondi = 0;
    long piccoKiB = 0;
    bool riuscita = true;
};

Misura daEsito(const Esito& e) { return {e.secondi, e.cpuSecondi, e.piccoKiB, e.stato == 0}; }

// Adds one run of a tool that takes one folder at a time.
void aggiungi(Misura& m, const Esito& e) {
    m.secondi += e.secondi;
    m.cpuSecondi += e.cpuSecondi;
    m.piccoKiB = std::max(m.piccoKiB, e.piccoKiB);
    m.riuscita = m.riuscita && e.stato == 0;
}

Misura analisi(const fs::path& casa, bool freddo) {
    const auto env = ambiente(casa);
    if (freddo) {
        svuotaCache();
        esegui(comeNessuno({figlio(), "--mappa-figlio", cartellaVuota().string()}), env);
    }
    return daEsito(esegui(comeNessuno({figlio(), "--analisi-figlio", "--grado", "profondo"}), env));
}

Misura mappa(const fs::path& casa, bool freddo) {
    const auto env = ambiente(casa);
    if (freddo) {
        svuotaCache();
        esegui(comeNessuno({figlio(), "--mappa-figlio", cartellaVuota().string()}), env);
    }
    return daEsito(esegui(comeNessuno({figlio(), "--mappa-figlio", casa.string()}), env));
}

Misura gdu(const fs::path& casa, const std::vector<std::string>& luoghi, bool freddo) {
    const auto env = ambiente(casa);
    Misura m;
    if (freddo) {
        svuotaCache();
        esegui(comeNessuno({"/usr/bin/gdu", "-n", "-p", "-x", cartellaVuota().string()}), env);
    }
    for (const std::string& luogo : luoghi) aggiungi(m, esegui(comeNessuno({"/usr/bin/gdu", "-n", "-p", "-x", luogo}), env));
    return m;
}

// The cores this process may run on (taskset narrows them).
unsigned nucleiConcessi() {
    cpu_set_t insieme;
    CPU_ZERO(&insieme);
    if (::sched_getaffinity(0, sizeof insieme, &insieme) != 0) return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&insieme)));
}

// The floor: every folder of the places listed once and every entry stated
// once, nothing else. Each thread keeps the folders it found and reads the
// newest first; a thread with nothing to read asks, and the others hand it
// the oldest of theirs (the highest in the tree, so the most work).
class Pavimento {
public:
    explicit Pavimento(unsigned fili) : fili_(fili) {}

    long percorri(const std::vector<std::string>& luoghi) {
        for (const auto& l : luoghi) {
            struct stat st {};
            if (::lstat(l.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
            const int fd = ::open(l.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) comuni_.push_back({std::make_shared<Fd>(fd), {}, st.st_dev});
            ++voci_;
        }
        std::vector<std::thread> altri;
        for (unsigned k = 1; k < fili_; ++k) altri.emplace_back([this] { lavora(); });
        lavora();
        for (auto& t : altri) t.join();
        return voci_.load();
    }

private:
    struct Fd {
        explicit Fd(int d) : fd(d) {}
        ~Fd() { ::close(fd); }
        int fd;
    };
    struct Cartella {
        std::shared_ptr<Fd> genitore;   // the folder itself when `nome` is empty
        std::string nome;
        dev_t dispositivo = 0;
    };

    bool prendi(std::vector<Cartella>& mie) {
        std::unique_lock b(lucchetto_);
        ++fermi_;
        if (fermi_ == fili_ && comuni_.empty()) {
            finito_ = true;
            pronto_.notify_all();
        }
        pronto_.wait(b, [this] { return finito_ || !comuni_.empty(); });
        if (comuni_.empty()) return false;
        --fermi_;
        mie.push_back(std::move(comuni_.back()));
        comuni_.pop_back();
        return true;
    }

    void lavora() {
        std::vector<char> buffer(1 << 16);
        std::vector<Cartella> mie;
        long voci = 0;
        while (!mie.empty() || prendi(mie)) {
            Cartella c = std::move(mie.back());
            mie.pop_back();
            const int fd = c.nome.empty() ? ::dup(c.genitore->fd)
                                          : ::openat(c.genitore->fd, c.nome.c_str(),
                                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            c.genitore.reset();
            if (fd < 0) continue;
            auto questa = std::make_shared<Fd>(fd);
            for (;;) {
                const ssize_t letti = ::getdents64(fd, buffer.data(), buffer.size());
                if (letti <= 0) break;
                for (ssize_t pos = 0; pos < letti;) {
                    const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + pos);
                    pos += d->d_reclen;
                    const char* n = d->d_name;
                    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
                    struct stat st;
                    if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != c.dispositivo) continue;
                    ++voci;
                    if (S_ISDIR(st.st_mode)) mie.push_back({questa, n, c.dispositivo});
                }
            }
            questa.reset();
            if (mie.size() > 1 && fermi_.load(std::memory_order_relaxed) > 0) {
                std::lock_guard b(lucchetto_);
                const std::size_t date = mie.size() / 2;
                comuni_.insert(comuni_.end(), std::make_move_iterator(mie.begin()),
                               std::make_move_iterator(mie.begin() + static_cast<std::ptrdiff_t>(date)));
                mie.erase(mie.begin(), mie.begin() + static_cast<std::ptrdiff_t>(date));
                pronto_.notify_all();
            }
        }
        voci_ += voci;
    }

    const unsigned fili_;
    std::mutex lucchetto_;
    std::condition_variable pronto_;
    std::vector<Cartella> comuni_;
    std::atomic<unsigned> fermi_{0};
    bool finito_ = false;
    std::atomic<long> voci_{0};
};

// The floor in a child of its own, as uid 65534; it fails when it found nothing.
int pavimentoComeNessuno(const std::vector<std::string>& luoghi) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nessuno, nessuno, nessuno) != 0 ||
        ::setresuid(nessuno, nessuno, nessuno) != 0)
        return 1;
    return Pavimento(nucleiConcessi()).percorri(luoghi) > 0 ? 0 : 1;
}

Misura pavimento(const std::vector<std::string>& luoghi, bool freddo) {
    if (freddo) svuotaCache();
    return daEsito(velto::bench::eseguiInFiglio(pavimentoComeNessuno, luoghi));
}

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double carico() {
    double uno = 0;
    std::ifstream("/proc/loadavg") >> uno;
    return uno;
}

struct Obiettivi {
    double tempoGdu;                // wall time, at most this share of gdu's
    double cpuGdu;                  // CPU time, at most this share of gdu's (0: no goal)
    double piccoMiB;                // peak, under this (0: no goal)
};

enum class Cosa { analisi, mappa };

void accanto(benchmark::State& stato, const fs::path& casa, long voci, Cosa cosa, bool freddo) {
    if (::geteuid() != 0) {
        stato.SkipWithError("servono i permessi di root (svuotare la cache, diventare l'utente 65534)");
        return;
    }
    if (!fs::exists("/usr/bin/gdu")) {
        stato.SkipWithError("gdu non è installato");
        return;
    }
    // The map opens one folder; the analysis weighs the home and /usr.
    const std::vector<std::string> luoghi = cosa == Cosa::mappa
                                                ? std::vector<std::string>{casa.string()}
                                                : std::vector<std::string>{casa.string(), "/usr"};
    const Obiettivi obiettivi = cosa == Cosa::mappa ? Obiettivi{0.3, 0, 0}
                                : freddo            ? Obiettivi{0.3, 0, 64}
                                                    : Obiettivi{0.35, 0.5, 64};
    auto velto = [&] { return cosa == Cosa::mappa ? mappa(casa, freddo) : analisi(casa, freddo); };
    if (!freddo) {   // each tool once, untimed, so the timed runs find the caches warm
        velto();
        gdu(casa, luoghi, false);
        pavimento(luoghi, false);
    }
    std::vector<double> vs, vc, gs, gc, ps, pc, cariche;
    double piccoVelto = 0, piccoGdu = 0, piccoPavimento = 0;
    const auto raggiunti = [&](double v, double g, double cv, double cg, double piccoMiB) {
        return v <= obiettivi.tempoGdu * g && (obiettivi.cpuGdu == 0 || cv <= obiettivi.cpuGdu * cg) &&
               (obiettivi.piccoMiB == 0 || piccoMiB < obiettivi.piccoMiB);
    };
    bool ogniCorsa = true;
    for (auto _ : stato) {
        cariche.push_back(carico());
        const Misura v = velto();
        const Misura g = gdu(casa, luoghi, freddo);
        const Misura p = pavimento(luoghi, freddo);
        if (!v.riuscita || !g.riuscita || !p.riuscita) {
            stato.SkipWithError("un'analisi non ha finito");
            return;
        }
        stato.SetIterationTime(v.secondi);
        vs.push_back(v.secondi);
        vc.push_back(v.cpuSecondi);
        gs.push_back(g.secondi);
        gc.push_back(g.cpuSecondi);
        ps.push_back(p.secondi);
        pc.push_back(p.cpuSecondi);
        piccoVelto = std::max(piccoVelto, static_cast<double>(v.piccoKiB) / 1024);
        piccoGdu = std::max(piccoGdu, static_cast<double>(g.piccoKiB) / 1024);
        piccoPavimento = std::max(piccoPavimento, static_cast<double>(p.piccoKiB) / 1024);
        ogniCorsa = ogniCorsa && raggiunti(v.secondi, g.secondi, v.cpuSecondi, g.cpuSecondi,
                                           static_cast<double>(v.piccoKiB) / 1024);
    }
    const double v = mediana(vs), g = mediana(gs), p = mediana(ps);
    const double cv = mediana(vc), cg = mediana(gc), cp = mediana(pc);
    auto& c = stato.counters;
    c["velto_s"] = v;
    c["velto_cpu_s"] = cv;
    c["gdu_s"] = g;
    c["gdu_cpu_s"] = cg;
    c["pavimento_s"] = p;
    c["pavimento_cpu_s"] = cp;
    c["rapporto_gdu"] = v / g;
    c["rapporto_cpu_gdu"] = cv / cg;
    c["rapporto_pavimento"] = v / p;
    c["rapporto_cpu_pavimento"] = cv / cp;
    c["gdu_su_pavimento"] = g / p;
    c["velto_picco_MiB"] = piccoVelto;
    c["gdu_picco_MiB"] = piccoGdu;
    c["pavimento_picco_MiB"] = piccoPavimento;
    c["nuclei"] = nucleiConcessi();
    c["carico"] = mediana(cariche);
    c["obiettivi"] = raggiunti(v, g, cv, cg, piccoVelto) ? 1 : 0;
    c["obiettivi_ogni_corsa"] = ogniCorsa ? 1 : 0;
    c["voci"] = static_cast<double>(voci);
}

void casaDi(benchmark::State& stato, const CasaProgetti& c, Cosa cosa, bool freddo) {
    if (::geteuid() == 0 && !diNessuno(c.base, c.casa)) {
        stato.SkipWithError("la casa generata non si può dare all'utente 65534");
        return;
    }
    accanto(stato, c.casa, c.voci, cosa, freddo);
}

void AccantoGduQuarto(benchmark::State& s) { casaDi(s, casaQuarto(), Cosa::analisi, false); }
void AccantoGduQuartoFreddo(benchmark::State& s) { casaDi(s, casaQuarto(), Cosa::analisi, true); }
void AccantoGduMilione(benchmark::State& s) { casaDi(s, casaMilione(), Cosa::analisi, false); }
void AccantoGduMilioneFreddo(benchmark::State& s) { casaDi(s, casaMilione(), Cosa::analisi, true); }
void AccantoGduCasaVuota(benchmark::State& s) { accanto(s, casaVuota(), 0, Cosa::analisi, false); }
void AccantoGduMappaQuarto(benchmark::State& s) { casaDi(s, casaQuarto(), Cosa::mappa, false); }
void AccantoGduMappaMilione(benchmark::State& s) { casaDi(s, casaMilione(), Cosa::mappa, false); }

BENCHMARK(AccantoGduQuarto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AccantoGduQuartoFreddo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AccantoGduMilione)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AccantoGduMilioneFreddo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AccantoGduCasaVuota)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AccantoGduMappaQuarto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AccantoGduMappaMilione)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
