#pragma once
// A small dpkg database under a fixture root: each package with its priority
// and the files it installed, as Debian 12 writes them.
#include <filesystem>
#include <string>
#include <vector>

#include "supporto/Fixture.h"

namespace velto::prova {

struct PacchettoDiProva {
    std::string nome;
    std::string priorita;
    std::vector<std::string> file;
    std::string architettura = "amd64";
    bool multiArch = false;   // its file list is named <name>:<arch>.list
};

inline void scriviDpkgDiProva(const std::filesystem::path& radice, const std::vector<PacchettoDiProva>& pacchetti) {
    std::string stato;
    for (const auto& p : pacchetti) {
        stato += "Package: " + p.nome + "\nStatus: install ok installed\nPriority: " + p.priorita +
                 "\nArchitecture: " + p.architettura + "\nDescription: prova\n continua\n\n";
        std::string lista = "/.\n";
        for (const auto& f : p.file) lista += f + "\n";
        scriviFile(radice / "var/lib/dpkg/info" / (p.nome + (p.multiArch ? ":" + p.architettura : "") + ".list"),
                   lista);
    }
    // A package removed but not purged: its files are no longer installed.
    stato += "Package: tolto\nStatus: deinstall ok config-files\nPriority: required\nArchitecture: all\n";
    scriviFile(radice / "var/lib/dpkg/info/tolto.list", "/lib/systemd/system/tolto.service\n");
    scriviFile(radice / "var/lib/dpkg/status", stato);
}

}  // namespace velto::prova
