#include "motore/Pulizia/ProgrammiAperti.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "piattaforma/Processi.h"

namespace velto {

std::string nomeInMinuscolo(std::string testo) {
    for (char& c : testo)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return testo;
}

std::set<std::string> nomiAppAperte() {
    std::set<std::string> nomi;
    const auto processi = elencoProcessi();
    if (!processi) return nomi;
    const uid_t io = ::getuid();
    for (const int pid : *processi) {
        struct stat st{};
        if (::stat(("/proc/" + std::to_string(pid)).c_str(), &st) != 0 || st.st_uid != io) continue;
        const auto eseguibile = eseguibileDiProcesso(pid);
        if (!eseguibile) continue;
        const std::string nome = std::filesystem::path(*eseguibile).filename().string();
        if (!nome.empty()) nomi.insert(nomeInMinuscolo(nome));
    }
    return nomi;
}

}  // namespace velto
