#pragma once
// What the space benchmarks share: writing a file, and running another
// program with its wall time, CPU time and peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// Runs a program with its output to /dev/null; wall time, CPU time and peak memory from wait4.
inline Esito esegui(const std::vector<std::string>& argv, const std::vector<std::string>& ambiente) {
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
    int stato = 0;
    rusage uso{};
    ::wait4(pid, &stato, 0, &uso);
    esito.secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
    esito.piccoKiB = uso.ru_maxrss;
    esito.cpuSecondi = secondiDi(uso);
    esito.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    posix_spawn_file_actions_destroy(&azioni);
    return esito;
}

}  // namespace velto::bench
