/*
 * Lays out a made-up process as text files in the format of Linux's /proc, with helpers for the
 * tick and page units those records count in.
 */
#include "supporto/ProcDiProva.h"

#include <unistd.h>

#include <cmath>

#include "supporto/Fixture.h"

namespace velto::prova {

namespace fs = std::filesystem;

void scriviProcesso(const fs::path& proc, const ProcessoFinto& p) {
    const fs::path cartella = proc / std::to_string(p.pid);
    fs::create_directories(cartella);
    const unsigned long flag = p.delKernel ? 0x00200040ul : 0x00400100ul;
    // Position is what gives a number its meaning here: counting the pid as field 1, utente and
    // sistema are fields 14 and 15, avvio is 22 and residenti 24.
    scriviFile(cartella / "stat", std::to_string(p.pid) + " (" + p.nome + ") S 1 " + std::to_string(p.pid) +
                                      " 1 0 -1 " + std::to_string(flag) + " 10 0 0 0 " + std::to_string(p.utente) +
                                      " " + std::to_string(p.sistema) + " 0 0 20 0 1 0 " + std::to_string(p.avvio) +
                                      " 1000000 " + std::to_string(p.residenti) + " 18446744073709551615 1 1 0 0 0\n");
    scriviFile(cartella / "statm", "1000 " + std::to_string(p.residenti) + " " + std::to_string(p.condivise) + " 1 0 50 0\n");
    scriviFile(cartella / "comm", p.nome + "\n");
    std::string cmdline;
    for (const std::string& a : p.argomenti) cmdline += a + '\0';
    scriviFile(cartella / "cmdline", cmdline);
    if (p.cgroup) scriviFile(cartella / "cgroup", *p.cgroup);
    else fs::remove(cartella / "cgroup");
    // Rewriting a pid must drop the old link first, since create_symlink throws when the name
    // already exists.
    fs::remove(cartella / "exe");
    if (p.eseguibile) fs::create_symlink(*p.eseguibile, cartella / "exe");
}

// Rounded, not cut: at 100 ticks a second, 0.29 s multiplies out to just under 29, which a plain
// cast would make 28.
std::uint64_t ticchiPerSecondi(double secondi) {
    return static_cast<std::uint64_t>(std::llround(secondi * static_cast<double>(::sysconf(_SC_CLK_TCK))));
}

std::uint64_t bytePagina() { return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace velto::prova
