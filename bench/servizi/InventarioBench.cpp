// The background-services inventory: on a fixture machine with 200 installed
// packages (apps) and 300 service units (their programs' signatures read in
// parallel, the package database searched for their makers, systemctl a small
// script), and on this machine as it is.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "motore/Servizi/Servizi.h"
#include "piattaforma/Luoghi.h"

namespace {

namespace fs = std::filesystem;
constexpr int pacchetti = 200;
// More units than packages, so programs repeat: units 5 and 205 both start app5.
constexpr int unita = 300;

// The temporary stream closes at the end of its statement, so the text is on file before the mode
// changes. Missing parent folders are made first.
void scrivi(const fs::path& p, const std::string& testo, bool eseguibile = false) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << testo;
    if (eseguibile) ::chmod(p.c_str(), 0755);
}

// A temporary machine with its own root and home. While the object lives, the process-wide places
// point into it, so it must outlive every reading meant to see it.
class MacchinaGrande {
public:
    MacchinaGrande() {
        std::string modello = (fs::temp_directory_path() / "velto-bench-servizi-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer. Without a folder there is
        // nothing to measure, so the run stops.
        if (!mkdtemp(modello.data())) std::abort();
        cartella_ = modello;
        const fs::path radice = cartella_ / "radice", casa = cartella_ / "casa";
        std::string stato, statiUtente, statiSistema;
        for (int i = 0; i < pacchetti; ++i) {
            const std::string nome = "app" + std::to_string(i);
            // The blank line closes the package's entry; without it, the next package would run
            // into this one.
            stato += "Package: " + nome + "\nStatus: install ok installed\nPriority: optional\nArchitecture: amd64\n\n";
            std::string lista = "/.\n/usr/share/doc/" + nome + "/copyright\n/usr/bin/" + nome + "\n";
            // With the three lines above, each package lists 43 paths, 8600 over the 200 packages,
            // which gives the search for a program's owner some bulk.
            for (int j = 0; j < 40; ++j) lista += "/usr/share/" + nome + "/file" + std::to_string(j) + "\n";
            scrivi(radice / "var/lib/dpkg/info" / (nome + ".list"), lista);
            scrivi(radice / "usr/bin" / nome, "#!/bin/sh\nexit 0\n", true);
        }
        scrivi(radice / "var/lib/dpkg/status", stato);
        for (int i = 0; i < unita; ++i) {
            // Odd units belong to the system and even ones to the user, 150 each. Unit 250 is a
            // user unit that starts app50.
            const bool sistema = i % 2 == 1;
            const std::string nome = "servizio" + std::to_string(i) + ".service";
            const fs::path dove = sistema ? radice / "etc/systemd/system" : casa / ".config/systemd/user";
            scrivi(dove / nome, "[Service]\nExecStart=/usr/bin/app" + std::to_string(i % pacchetti) +
                                    " --avanti\n[Install]\nWantedBy=default.target\n");
            fs::create_directories(dove / "default.target.wants");
            // A link in the target's wants folder is how systemd records an enabled unit, so the
            // disk agrees with the "enabled" state listed below.
            fs::create_symlink(dove / nome, dove / "default.target.wants" / nome);
            (sistema ? statiSistema : statiUtente) += nome + " enabled enabled\n";
        }
        scrivi(cartella_ / "utente.stati", statiUtente);
        scrivi(cartella_ / "sistema.stati", statiSistema);
        // The script picks the user's list when its first argument is --user and the system's
        // otherwise. It prints that list for list-unit-files, prints nothing for other commands,
        // and exits with 0 in each case.
        scrivi(radice / "usr/bin/systemctl",
               "#!/bin/sh\na=sistema; [ \"$1\" = --user ] && { a=utente; shift; }\n"
               "[ \"$1\" = list-unit-files ] && cat '" + cartella_.string() + "'/$a.stati\nexit 0\n",
               true);
        velto::Luoghi l = velto::luoghi();
        // The whole earlier value is kept for the destructor; the new one differs from it in home
        // and root alone.
        precedenti_ = l;
        l.casa = casa;
        l.radice = radice;
        velto::impostaLuoghi(l);
    }
    ~MacchinaGrande() {
        // The places go back first, so they no longer point into the folder when it is removed.
        // The error code keeps a failed removal from throwing out of the destructor.
        velto::impostaLuoghi(precedenti_);
        std::error_code e;
        fs::remove_all(cartella_, e);
    }

private:
    fs::path cartella_;
    velto::Luoghi precedenti_;
};

void InventarioConTrecentoUnita(benchmark::State& stato) {
    // Built before the loop, so writing the fixture is not timed.
    MacchinaGrande m;
    std::size_t letti = 0;
    for (auto _ : stato) letti = velto::Servizi::leggi().size();
    stato.counters["servizi"] = static_cast<double>(letti);
}
BENCHMARK(InventarioConTrecentoUnita)->Unit(benchmark::kMillisecond)->Iterations(5);

// No fixture here: the count and the time depend on the machine, so compare them between runs on
// the same one.
void InventarioDiQuestaMacchina(benchmark::State& stato) {
    std::size_t letti = 0;
    for (auto _ : stato) letti = velto::Servizi::leggi().size();
    stato.counters["servizi"] = static_cast<double>(letti);
}
BENCHMARK(InventarioDiQuestaMacchina)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
