#pragma once
// The running processes as the kernel's tables show them: their numbers,
// state, owner, executables, open files and working folders. The one reader
// of the process table: every walk of it in the program goes through here. A
// process that ends meanwhile, or that this one may not inspect, is simply missing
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

// What a process costs at the moment of reading, as the sampler of the
// performance monitor measures it.
struct UtilizzoProcesso {
    std::uint64_t avvio = 0;       // launch time, kernel ticks since boot (tells a reused id apart)
    std::uint64_t tempoNano = 0;   // user plus system processor time of all its threads, ns
    // Resident memory that is the process's own (anonymous pages: resident
    // minus file-backed and shared), bytes; what the process alone holds.
    std::uint64_t memoria = 0;
    bool delKernel = false;        // a kernel thread: no program, no memory of its own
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
    // Launch time, processor time and own memory; nothing when the process is
    // gone or its records are cut short or garbled.
    std::optional<UtilizzoProcesso> utilizzo(int pid) const;
    // The command name as the kernel keeps it (at most 15 bytes), NUL padding
    // dropped and invalid UTF-8 repaired; nothing when unreadable or empty.
    // For a program started from a memory file (memfd), whose command name
    // is the file's ("memfd:…"), the last component of the name it was started
    // under (its first argument); nothing without one.
    std::optional<std::string> nome(int pid) const;
    // The name whole, for showing: the command name when it is shorter than
    // the kernel's 15 bytes; when it fills them, the kernel may have cut it,
    // and the program's file, its first argument or (for a script) its second,
    // whichever is named by a longer name that begins with it, gives it whole.
    // Nothing where `nome` gives nothing.
    std::optional<std::string> nomeIntero(int pid) const;
    // The last component of the process's control group (cgroup v2, else the
    // systemd hierarchy of v1), for example "app-gnome-firefox-1234.scope".
    std::optional<std::string> unitaDiControllo(int pid) const;
    // The whole path of that control group, for example
    // "/user.slice/user-1000.slice/user@1000.service/app.slice/app-x-1.scope".
    std::optional<std::string> gruppoDiControllo(int pid) const;
    // The user who owns the process.
    std::optional<std::uint32_t> proprietario(int pid) const;
    // True when the process belongs to the user this process runs as.
    bool dellUtente(int pid) const;
    // The path of the program a process runs (a replaced program keeps its old
    // path); nothing for kernel threads, programs run from a memory file
    // (memfd) and processes this one may not inspect.
    std::optional<std::string> eseguibile(int pid) const;
    // The paths of the files and folders a process holds open, in descriptor order.
    std::vector<std::string> fileAperti(int pid) const;
    // The working folder of a process.
    std::optional<std::string> cartellaDiLavoro(int pid) const;
    // The arguments it was started with, the program first (at most the first
    // 32 KiB of them); nothing when they cannot be read (kernel threads have none).
    std::optional<std::vector<std::string>> argomenti(int pid) const;
    // The environment it was started with, as NAME=value entries (at most the
    // first 256 KiB); nothing when it cannot be read.
    std::optional<std::vector<std::string>> ambiente(int pid) const;

private:
    std::filesystem::path cartella(int pid) const;
    std::filesystem::path radice_;
};

}  // namespace velto
