/*
 * Asks the kernel about the running process and sets some of its limits: memory, umask, processor
 * time, cores, children, descriptors. Figures from /proc are read in one function and parsed in
 * another that takes plain text, so the parsing does not depend on the live process. A reading
 * that fails gives a value the caller can go on with, such as 0, the tightest umask or one core,
 * and not an error.
 */
#include "piattaforma/QuestoProcesso.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Processi.h"

namespace velto {
namespace {

constexpr std::size_t limiteStatoByte = 64 * 1024;

// "RssAnon:	   12345 kB" → bytes; nothing when the line is missing or garbled.
std::optional<std::uint64_t> campoInKB(const std::string& stato, std::string_view nome) {
    std::istringstream in(stato);
    std::string riga;
    while (std::getline(in, riga)) {
        // The colon must follow the name at once, so a field whose name merely begins with `nome`
        // is not taken for it. The length test comes first to keep the index inside the line.
        if (!riga.starts_with(nome) || riga.size() <= nome.size() || riga[nome.size()] != ':') continue;
        std::size_t i = nome.size() + 1;
        while (i < riga.size() && (riga[i] == ' ' || riga[i] == '\t')) ++i;
        std::uint64_t kb = 0;
        const auto [fine, errore] = std::from_chars(riga.data() + i, riga.data() + riga.size(), kb);
        // Above UINT64_MAX >> 10 the shift by ten would lose high bits. In range, 12345 kB becomes
        // 12345 * 1024 = 12641280 bytes.
        if (errore != std::errc() || fine == riga.data() + i || kb > (UINT64_MAX >> 10)) return std::nullopt;
        return kb << 10;
    }
    return std::nullopt;
}

}  // namespace

// Anonymous memory in RAM plus what was swapped out, so the figure does not drop just because
// pages went to swap. Without RssAnon the result is 0, meaning unknown; a missing VmSwap counts as
// none.
std::uint64_t improntaDaStato(const std::string& stato) {
    const auto anonima = campoInKB(stato, "RssAnon");
    if (!anonima) return 0;
    const std::uint64_t scambiata = campoInKB(stato, "VmSwap").value_or(0);
    // An unsigned sum that wraps ends up smaller than its first term; it is then held at the
    // maximum.
    return *anonima + scambiata < *anonima ? UINT64_MAX : *anonima + scambiata;
}

std::uint64_t improntaDiQuestoProcesso(const std::filesystem::path& proc) {
    const auto stato = leggiFileRegolare((proc / "self/status").string(), limiteStatoByte);
    return stato ? improntaDaStato(*stato) : 0;
}

std::optional<unsigned> umaskDaStato(const std::string& stato) {
    std::istringstream in(stato);
    std::string riga;
    while (std::getline(in, riga)) {
        if (!riga.starts_with("Umask:")) continue;
        std::size_t i = 6;
        while (i < riga.size() && (riga[i] == ' ' || riga[i] == '\t')) ++i;
        unsigned maschera = 0;
        const char* fine = riga.data() + riga.size();
        const auto [dopo, errore] = std::from_chars(riga.data() + i, fine, maschera, 8);
        // The number is octal and must fill the rest of the line: "0022" gives 18, while "0028"
        // stops at the 8 and is refused.
        if (errore != std::errc() || dopo == riga.data() + i || dopo != fine || maschera > 0777) return std::nullopt;
        return maschera;
    }
    return std::nullopt;
}

unsigned umaskDiQuestoProcesso(const std::filesystem::path& proc) {
    // When the umask cannot be read, assume the one that leaves group and others nothing.
    constexpr unsigned piuStretta = 077;
    const auto stato = leggiFileRegolare((proc / "self/status").string(), limiteStatoByte);
    return stato ? umaskDaStato(*stato).value_or(piuStretta) : piuStretta;
}

double secondiProcessoreDiQuestoProcesso() {
    rusage uso{};
    if (::getrusage(RUSAGE_SELF, &uso) != 0) return 0;
    const long long secondi = static_cast<long long>(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec;
    // The two microsecond parts may add up to more than a second, and the division carries it
    // over: 1.7 s and 2.6 s give 3 + 1300000 / 1e6 = 4.3.
    const long long micro = static_cast<long long>(uso.ru_utime.tv_usec) + uso.ru_stime.tv_usec;
    return static_cast<double>(secondi) + static_cast<double>(micro) / 1e6;
}

// A running total for the calling thread alone; to measure a piece of work, take the difference of
// two readings made on that same thread.
std::uint64_t blocchiLettiDaQuestoFilo() {
    rusage uso{};
    if (::getrusage(RUSAGE_THREAD, &uso) != 0 || uso.ru_inblock < 0) return 0;
    return static_cast<std::uint64_t>(uso.ru_inblock);
}

void restituisciPagineLibere() { ::malloc_trim(0); }

// Caps the arenas the C library's allocator may create; those that already exist stay, so call it
// before threads start.
void unaArenaPerNucleo() { ::mallopt(M_ARENA_MAX, static_cast<int>(nucleiDiQuestoProcesso())); }

// Counts direct children only. A process that ends between the listing and its reading is skipped,
// and a list that cannot be read counts as no children.
int contaProcessiFigli() {
    const TabellaProcessi tabella;
    const int io = static_cast<int>(::getpid());
    int figli = 0;
    for (const int pid : tabella.elenco().value_or(std::vector<int>{}))
        if (const auto s = tabella.stato(pid); s && s->genitore == io) ++figli;
    return figli;
}

// Stops core dumps and keeps unprivileged processes from attaching with ptrace.
bool rendiNonIspezionabile() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

int pidDiQuestoProcesso() { return static_cast<int>(::getpid()); }

std::uint32_t utenteDiQuestoProcesso() { return ::getuid(); }
std::uint32_t utenteEffettivoDiQuestoProcesso() { return ::geteuid(); }

// Counts the cores this process may run on, not those of the machine: pinned to 2 of 8 it gives 2.
// The fallback may report 0 when it does not know, hence the minimum of 1.
unsigned nucleiDiQuestoProcesso() {
    cpu_set_t insieme;
    CPU_ZERO(&insieme);
    if (::sched_getaffinity(0, sizeof insieme, &insieme) == 0 && CPU_COUNT(&insieme) > 0)
        return static_cast<unsigned>(CPU_COUNT(&insieme));
    return std::max(1u, std::thread::hardware_concurrency());
}

bool finisceColGenitore(int genitore) {
    // The order matters: a parent that died before prctl() sends no signal, and only the check
    // made afterwards notices that another process has taken its place. `genitore` must be the pid
    // the parent had before the fork.
    return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == genitore;
}

void alzaLimiteDescrittori() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        struct rlimit r {};
        // Raises the soft limit to the hard one, which needs no privilege; done once per process.
        if (::getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur >= r.rlim_max) return;
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);
    });
}

bool limitaMemoriaDiQuestoProcesso(std::uint64_t byte) {
#if defined(__SANITIZE_ADDRESS__)
    (void)byte;
    // AddressSanitizer reserves a huge range of addresses, which a cap on address space would not
    // leave room for.
    return false;
#else
    // Only the soft limit changes; the hard one is written back as it was read.
    struct rlimit r {};
    if (::getrlimit(RLIMIT_AS, &r) != 0) return false;
    // RLIM_INFINITY is the largest value: a lower cap already in force stays.
    r.rlim_cur = std::min<rlim_t>(byte, r.rlim_cur);
    return ::setrlimit(RLIMIT_AS, &r) == 0;
#endif
}

std::optional<std::string> variabileDiAmbiente(const char* nome) {
    const char* v = std::getenv(nome);
    if (!v) return std::nullopt;
    return std::string(v);
}

void allaBiforcazione(void (*prima)(), void (*nelPadre)(), void (*nelFiglio)()) {
    pthread_atfork(prima, nelPadre, nelFiglio);
}

}  // namespace velto
