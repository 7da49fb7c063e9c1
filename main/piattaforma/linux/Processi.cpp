#include "piattaforma/Processi.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include <dirent.h>
#include <unistd.h>

namespace velto {
namespace {

constexpr std::string_view suffissoCancellato = " (deleted)";

std::optional<int> numero(std::string_view testo) {
    int n = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    if (errore != std::errc() || fine != testo.data() + testo.size() || n < 0) return std::nullopt;
    return n;
}

std::vector<int> numeriIn(const std::string& cartella, bool* letta = nullptr) {
    std::vector<int> r;
    DIR* d = opendir(cartella.c_str());
    if (letta) *letta = d != nullptr;
    if (!d) return r;
    while (const dirent* e = readdir(d))
        if (const auto n = numero(e->d_name)) r.push_back(*n);
    closedir(d);
    std::sort(r.begin(), r.end());
    return r;
}

// The target of a link of /proc, without the mark of a removed file.
std::optional<std::string> collegamento(const std::string& percorso) {
    char buffer[PATH_MAX + 32];
    const ssize_t n = readlink(percorso.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
    std::string destinazione(buffer, static_cast<std::size_t>(n));
    if (destinazione.ends_with(suffissoCancellato)) destinazione.resize(destinazione.size() - suffissoCancellato.size());
    return destinazione;
}

std::string cartellaProcesso(int pid) { return "/proc/" + std::to_string(pid); }

}  // namespace

std::optional<std::vector<int>> elencoProcessi() {
    bool letta = false;
    std::vector<int> pid = numeriIn("/proc", &letta);
    std::erase_if(pid, [](int n) { return n <= 0; });
    if (!letta || pid.empty()) return std::nullopt;
    return pid;
}

std::optional<std::string> eseguibileDiProcesso(int pid) {
    if (pid <= 0) return std::nullopt;
    auto e = collegamento(cartellaProcesso(pid) + "/exe");
    if (!e || e->empty() || (*e)[0] != '/') return std::nullopt;
    return e;
}

std::vector<std::string> fileApertiDiProcesso(int pid) {
    std::vector<std::string> r;
    if (pid <= 0) return r;
    const std::string cartella = cartellaProcesso(pid) + "/fd";
    for (int fd : numeriIn(cartella)) {
        // Sockets, pipes and anonymous descriptors have no path: only files and folders count.
        auto d = collegamento(cartella + "/" + std::to_string(fd));
        if (d && !d->empty() && (*d)[0] == '/') r.push_back(std::move(*d));
    }
    return r;
}

std::optional<std::string> cartellaDiLavoroDiProcesso(int pid) {
    if (pid <= 0) return std::nullopt;
    return collegamento(cartellaProcesso(pid) + "/cwd");
}

}  // namespace velto
