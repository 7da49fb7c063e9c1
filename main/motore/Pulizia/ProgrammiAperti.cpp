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
        const std::string nome = std::filesystem::path(*eseguibile).filename().string();
        if (!nome.empty()) nomi.insert(minuscolo(nome));
    }
    return nomi;
}

}  // namespace velto
