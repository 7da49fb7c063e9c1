#pragma once
// The running processes as the kernel's tables show them: their numbers,
// state, owner, executables, open files and working folders. The one reader
// of the process table: every walk of it in the program goes through here. A
// process that ends meanwhile, or that we may not inspect, is simply missing
// from the answers.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velto {

// The fields of a process's status record that the program uses.
struct StatoProcesso {
    char stato = '?';            // 'R', 'S', 'Z' (ended, not yet reaped), 'X' (dead)…
    int genitore = 0;
    int gruppo = 0;              // process group
    std::uint64_t avvio = 0;     // launch time, in the kernel's ticks since boot
    bool zombie() const { return stato == 'Z' || stato == 'X'; }
};

// What a process has used so far: processor time and the memory it holds.
struct ConsumoProcesso {
    std::uint64_t processoreNs = 0;   // user and system time, in nanoseconds
    std::uint64_t memoria = 0;        // resident bytes
    bool operator==(const ConsumoProcesso&) const = default;
};

class TabellaProcessi {
public:
    // The kernel's table; tests point `radice` at a fixture of the same shape.
    explicit TabellaProcessi(std::filesystem::path radice = "/proc");

    // The identifiers of the running processes, in ascending order; nothing
    // when the table cannot be read.
    std::optional<std::vector<int>> elenco() const;
    // The status record; nothing when it is gone or cut short.
    std::optional<StatoProcesso> stato(int pid) const;
    // The user who owns the process.
    std::optional<std::uint32_t> proprietario(int pid) const;
    // True when the process belongs to the user this process runs as.
    bool dellUtente(int pid) const;
    // The path of the program a process runs (a replaced program keeps its old
    // path); nothing for kernel threads and processes we may not inspect.
    std::optional<std::string> eseguibile(int pid) const;
    // The paths of the files and folders a process holds open, in descriptor order.
    std::vector<std::string> fileAperti(int pid) const;
    // The working folder of a process.
    std::optional<std::string> cartellaDiLavoro(int pid) const;
    // The process's own name (the kernel keeps at most 15 bytes of it).
    std::optional<std::string> nome(int pid) const;
    // The arguments it was started with, the program first; nothing when they
    // cannot be read (kernel threads have none).
    std::optional<std::vector<std::string>> argomenti(int pid) const;
    std::optional<ConsumoProcesso> consumo(int pid) const;

private:
    std::filesystem::path cartella(int pid) const;
    std::filesystem::path radice_;
};

}  // namespace velto
