#include "piattaforma/Processi.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

namespace velto {
namespace fs = std::filesystem;
namespace {

// The kernel marks the link of a program or file removed since it was opened.
constexpr std::string_view suffissoCancellato = " (deleted)";

std::optional<int> numero(std::string_view testo) {
    int n = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    if (errore != std::errc() || fine != testo.data() + testo.size() || n <= 0) return std::nullopt;
    return n;
}

std::vector<int> numeriIn(const fs::path& cartella, bool* letta = nullptr) {
    std::vector<int> r;
    DIR* d = ::opendir(cartella.c_str());
    if (letta) *letta = d != nullptr;
    if (!d) return r;
    while (const dirent* e = ::readdir(d))
        if (const auto n = numero(e->d_name)) r.push_back(*n);
    ::closedir(d);
    std::sort(r.begin(), r.end());
    return r;
}

// The target of a link of the table, without the mark of a removed file.
std::optional<std::string> collegamento(const fs::path& percorso) {
    char buffer[PATH_MAX + 32];
    const ssize_t n = ::readlink(percorso.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
    std::string destinazione(buffer, static_cast<std::size_t>(n));
    if (destinazione.ends_with(suffissoCancellato)) destinazione.resize(destinazione.size() - suffissoCancellato.size());
    return destinazione;
}

bool assoluto(const std::optional<std::string>& p) { return p && !p->empty() && (*p)[0] == '/'; }

}  // namespace

TabellaProcessi::TabellaProcessi(fs::path radice) : radice_(std::move(radice)) {}

fs::path TabellaProcessi::cartella(int pid) const { return radice_ / std::to_string(pid); }

std::optional<std::vector<int>> TabellaProcessi::elenco() const {
    bool letta = false;
    std::vector<int> pid = numeriIn(radice_, &letta);
    if (!letta || pid.empty()) return std::nullopt;
    return pid;
}

// The command name is in parentheses and may hold blanks and ")", so the
// fields are counted after the last ")": 3 is the state, 4 the parent, 5 the
// group, 22 the start time.
std::optional<StatoProcesso> TabellaProcessi::stato(int pid) const {
    if (pid <= 0) return std::nullopt;
    std::ifstream in(cartella(pid) / "stat");
    std::string riga;
    if (!in || !std::getline(in, riga)) return std::nullopt;
    const auto chiusa = riga.rfind(')');
    if (chiusa == std::string::npos) return std::nullopt;
    std::istringstream campi(riga.substr(chiusa + 1));
    StatoProcesso s;
    std::string campo;
    for (int n = 3; n <= 22 && (campi >> campo); ++n) {
        std::from_chars_result r{};
        switch (n) {
            case 3: s.stato = campo.front(); continue;
            case 4: r = std::from_chars(campo.data(), campo.data() + campo.size(), s.genitore); break;
            case 5: r = std::from_chars(campo.data(), campo.data() + campo.size(), s.gruppo); break;
            case 22:
                r = std::from_chars(campo.data(), campo.data() + campo.size(), s.avvio);
                if (r.ec != std::errc()) return std::nullopt;
                return s;
            default: continue;
        }
        if (r.ec != std::errc()) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> TabellaProcessi::proprietario(int pid) const {
    struct stat st {};
    if (pid <= 0 || ::stat(cartella(pid).c_str(), &st) != 0) return std::nullopt;
    return st.st_uid;
}

bool TabellaProcessi::dellUtente(int pid) const { return proprietario(pid) == ::getuid(); }

std::optional<std::string> TabellaProcessi::eseguibile(int pid) const {
    if (pid <= 0) return std::nullopt;
    auto e = collegamento(cartella(pid) / "exe");
    if (!assoluto(e)) return std::nullopt;
    return e;
}

std::vector<std::string> TabellaProcessi::fileAperti(int pid) const {
    std::vector<std::string> r;
    if (pid <= 0) return r;
    const fs::path descrittori = cartella(pid) / "fd";
    for (int fd : numeriIn(descrittori)) {
        // Sockets, pipes and anonymous descriptors have no path: only files and folders count.
        auto d = collegamento(descrittori / std::to_string(fd));
        if (assoluto(d)) r.push_back(std::move(*d));
    }
    return r;
}

std::optional<std::string> TabellaProcessi::cartellaDiLavoro(int pid) const {
    if (pid <= 0) return std::nullopt;
    return collegamento(cartella(pid) / "cwd");
}

}  // namespace velto
