#pragma once
// A fixture of the kernel's process table: one folder per process with the
// records the program reads (stat, statm, comm, cmdline, cgroup, the exe link).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velto::prova {

struct ProcessoFinto {
    int pid = 0;
    std::string nome = "finto";              // the command name, also inside stat
    std::uint64_t avvio = 1000;              // kernel ticks since boot
    std::uint64_t utente = 0, sistema = 0;   // processor time, kernel ticks
    std::uint64_t residenti = 0, condivise = 0;   // pages
    std::optional<std::string> eseguibile = std::nullopt;   // target of the exe link
    std::vector<std::string> argomenti = {};                 // the command line; none: an empty record
    std::optional<std::string> cgroup = std::nullopt;       // the whole text of the cgroup record
    bool delKernel = false;
};

// Writes (or rewrites) one process under `proc`.
void scriviProcesso(const std::filesystem::path& proc, const ProcessoFinto& p);
// The processor time a number of seconds takes, in kernel ticks.
std::uint64_t ticchiPerSecondi(double secondi);
// The bytes of one page of memory.
std::uint64_t bytePagina();

}  // namespace velto::prova
