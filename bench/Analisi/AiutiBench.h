#pragma once
// What the space benchmarks share: writing a file, and running another
// program (or a function of this one in a child) with its wall time, CPU time
// and peak memory.
// The peak is wait4's ru_maxrss, which is not the program's own alone: the
// kernel keeps, across exec, the high-water mark of the memory the child had
// before it, which is that of the process that forked it. A child of this
// benchmark, grown to tens of megabytes making a home, would read at least
// that. So every run is started by a helper forked when this program starts
// (`avviaLanciatore`, first thing in main), while it is small: a figure is
// the run's own peak, or the helper's few megabytes when the run stays below them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace velto::bench {

namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

inline void scrivi(const fs::path& p, const std::string& contenuto) {
    const int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, contenuto.data(), contenuto.size()) != static_cast<ssize_t>(contenuto.size())) std::abort();
    ::close(fd);
}

inline double secondiDi(const rusage& uso) {
    return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

struct Esito {
    double secondi = 0;
    double cpuSecondi = 0;   // user and system time of the program and of its children
    long piccoKiB = 0;
    int stato = -1;
};

// A function run in a child of the helper: its strings in, its exit status out.
using FunzioneInFiglio = int (*)(const std::vector<std::string>&);

namespace dettaglio {

// Waits for `pid`, started at `inizio`: its wall time, its own peak and CPU, its exit code.
inline Esito attesoDa(pid_t pid, Orologio::time_point inizio) {
    Esito esito;
    int stato = 0;
    rusage uso{};
    ::wait4(pid, &stato, 0, &uso);
    esito.secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
    esito.piccoKiB = uso.ru_maxrss;
    esito.cpuSecondi = secondiDi(uso);
    esito.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return esito;
}

inline Esito lanciaDirettamente(const std::vector<std::string>& argv, const std::vector<std::string>& ambiente) {
    std::vector<char*> a, e;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : ambiente) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 2, "/dev/null", O_WRONLY, 0);
    Esito esito;
    const auto inizio = Orologio::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, a[0], &azioni, nullptr, a.data(), e.data()) != 0) {
        posix_spawn_file_actions_destroy(&azioni);
        return esito;
    }
    posix_spawn_file_actions_destroy(&azioni);
    return attesoDa(pid, inizio);
}

inline Esito funzioneDirettamente(FunzioneInFiglio f, const std::vector<std::string>& argomenti) {
    const auto inizio = Orologio::now();
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) ::_exit(f(argomenti));
    return attesoDa(pid, inizio);
}

inline bool tutto(int fd, void* dati, std::size_t quanti, bool scrivere) {
    auto* p = static_cast<char*>(dati);
    while (quanti > 0) {
        const ssize_t n = scrivere ? ::write(fd, p, quanti) : ::read(fd, p, quanti);
        if (n <= 0) return false;
        p += n;
        quanti -= static_cast<std::size_t>(n);
    }
    return true;
}

inline bool scriviStringhe(int fd, const std::vector<std::string>& v) {
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    if (!tutto(fd, &n, sizeof n, true)) return false;
    for (const auto& s : v) {
        std::uint32_t l = static_cast<std::uint32_t>(s.size());
        if (!tutto(fd, &l, sizeof l, true) || !tutto(fd, const_cast<char*>(s.data()), l, true)) return false;
    }
    return true;
}

inline bool leggiStringhe(int fd, std::vector<std::string>& v) {
    std::uint32_t n = 0;
    if (!tutto(fd, &n, sizeof n, false)) return false;
    v.assign(n, {});
    for (auto& s : v) {
        std::uint32_t l = 0;
        if (!tutto(fd, &l, sizeof l, false)) return false;
        s.resize(l);
        if (!tutto(fd, s.data(), l, false)) return false;
    }
    return true;
}

// The helper's end: one request at a time (a function, or none for a
// program; then its strings), answered with its Esito. The helper is a fork
// of this program, so a function's address is the same in it.
[[noreturn]] inline void servi(int richieste, int risposte) {
    for (;;) {
        FunzioneInFiglio f = nullptr;
        std::vector<std::string> argv, ambiente;
        if (!tutto(richieste, &f, sizeof f, false) || !leggiStringhe(richieste, argv) ||
            !leggiStringhe(richieste, ambiente))
            ::_exit(0);   // this program ended
        Esito e = f ? funzioneDirettamente(f, argv) : lanciaDirettamente(argv, ambiente);
        if (!tutto(risposte, &e, sizeof e, true)) ::_exit(0);
    }
}

struct Lanciatore {
    std::mutex lucchetto;
    int richieste = -1;
    int risposte = -1;
};

inline Lanciatore& lanciatore() {
    static Lanciatore l;
    return l;
}

inline Esito chiedi(FunzioneInFiglio f, const std::vector<std::string>& argv, const std::vector<std::string>& ambiente) {
    Lanciatore& l = lanciatore();
    std::lock_guard b(l.lucchetto);
    if (l.richieste < 0) return f ? funzioneDirettamente(f, argv) : lanciaDirettamente(argv, ambiente);
    Esito e;
    if (!tutto(l.richieste, &f, sizeof f, true) || !scriviStringhe(l.richieste, argv) ||
        !scriviStringhe(l.richieste, ambiente) || !tutto(l.risposte, &e, sizeof e, false))
        return Esito{};
    return e;
}

}  // namespace dettaglio

// Forks the helper that starts every run; called first in main, while this
// program is small. Without it the runs start from this process (and their
// peaks carry its own).
inline void avviaLanciatore() {
    auto& l = dettaglio::lanciatore();
    int andata[2], ritorno[2];
    if (::pipe2(andata, O_CLOEXEC) != 0) return;
    if (::pipe2(ritorno, O_CLOEXEC) != 0) {
        ::close(andata[0]);
        ::close(andata[1]);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(andata[1]);
        ::close(ritorno[0]);
        dettaglio::servi(andata[0], ritorno[1]);
    }
    ::close(andata[0]);
    ::close(ritorno[1]);
    if (pid < 0) {
        ::close(andata[1]);
        ::close(ritorno[0]);
        return;
    }
    l.richieste = andata[1];
    l.risposte = ritorno[0];
}

// Runs a program with its output to /dev/null; wall time, CPU time and peak memory from wait4.
inline Esito esegui(const std::vector<std::string>& argv, const std::vector<std::string>& ambiente) {
    return dettaglio::chiedi(nullptr, argv, ambiente);
}

// Runs `f(argomenti)` in a child; its exit status is the Esito's.
inline Esito eseguiInFiglio(FunzioneInFiglio f, const std::vector<std::string>& argomenti) {
    return dettaglio::chiedi(f, argomenti, {});
}

}  // namespace velto::bench
