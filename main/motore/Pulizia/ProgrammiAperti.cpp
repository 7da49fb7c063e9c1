/*
 * Reduces running processes to program names, and window owners to a count of distinct programs.
 */
#include "motore/Pulizia/ProgrammiAperti.h"

#include <filesystem>

#include "piattaforma/Minuscolo.h"
#include "piattaforma/Processi.h"

namespace velto {

std::set<std::string> nomiAppAperte() {
    std::set<std::string> nomi;
    const TabellaProcessi tabella;
    const auto processi = tabella.elenco();
    if (!processi) return nomi;
    for (const int pid : *processi) {
        if (!tabella.dellUtente(pid)) continue;
        const auto eseguibile = tabella.eseguibile(pid);
        if (!eseguibile) continue;
        // Only the last part of the path counts: "/opt/foo/Foo" is entered as "foo", and several
        // processes of one program leave a single name.
        const std::string nome = std::filesystem::path(*eseguibile).filename().string();
        if (!nome.empty()) nomi.insert(minuscolo(nome));
    }
    return nomi;
}

int contaAppConFinestre(const std::set<int>& pidConFinestre, int proprio,
                        const std::function<std::optional<std::string>(int)>& eseguibile) {
    std::set<std::string> programmi;
    int senzaNome = 0;
    for (const int pid : pidConFinestre) {
        if (pid == proprio) continue;
        // Owners 10 and 11 of one program and 12 with no known program give one set entry and one
        // unnamed owner, so the count is 2.
        if (const auto e = eseguibile ? eseguibile(pid) : std::nullopt) programmi.insert(*e);
        else ++senzaNome;
    }
    return static_cast<int>(programmi.size()) + senzaNome;
}

}  // namespace velto
