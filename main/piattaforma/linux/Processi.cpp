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

// The fields of a process's status line from field 3 up to `ultimo`. The
// command name (field 2) is in parentheses and may hold blanks and ")", so
// the fields are counted after the last ")". Nothing for a line cut short.
std::optional<std::vector<std::string>> campiStato(const fs::path& file, int ultimo) {
    std::ifstream in(file);
    std::string riga;
    if (!in || !std::getline(in, riga)) return std::nullopt;
    const auto chiusa = riga.rfind(')');
    if (chiusa == std::string::npos) return std::nullopt;
    std::istringstream parole(riga.substr(chiusa + 1));
    std::vector<std::string> campi;
    std::string campo;
    while (static_cast<int>(campi.size()) < ultimo - 2 && (parole >> campo)) campi.push_back(campo);
    if (static_cast<int>(campi.size()) < ultimo - 2) return std::nullopt;
    return campi;
}

template <class Intero>
bool intero(const std::string& testo, Intero& valore) {
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    return errore == std::errc() && fine == testo.data() + testo.size();
}

}  // namespace

TabellaProcessi::TabellaProcessi(fs::path radice) : radice_(std::move(radice)) {}

fs::path TabellaProcessi::cartella(int pid) const { return radice_ / std::to_string(pid); }

std::optional<std::vector<int>> TabellaProcessi::elenco() const {
    bool letta = false;
    std::vector<int> pid = numeriIn(radice_, &letta);
    if (!letta || pid.empty()) return std::nullopt;
    return pid;
}

// Fields 3 (state), 4 (parent), 5 (group) and 22 (start time) of the status line.
std::optional<StatoProcesso> TabellaProcessi::stato(int pid) const {
    if (pid <= 0) return std::nullopt;
    const auto campi = campiStato(cartella(pid) / "stat", 22);
    if (!campi) return std::nullopt;
    StatoProcesso s;
    s.stato = (*campi)[0].front();
    if (!intero((*campi)[1], s.genitore) || !intero((*campi)[2], s.gruppo) || !intero((*campi)[19], s.avvio))
        return std::nullopt;
    return s;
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

std::optional<std::string> TabellaProcessi::nome(int pid) const {
    if (pid <= 0) return std::nullopt;
    std::ifstream in(cartella(pid) / "comm");
    std::string riga;
    if (!in || !std::getline(in, riga)) return std::nullopt;
    return riga;
}

std::optional<std::vector<std::string>> TabellaProcessi::argomenti(int pid) const {
    if (pid <= 0) return std::nullopt;
    std::ifstream in(cartella(pid) / "cmdline", std::ios::binary);
    if (!in) return std::nullopt;
    const std::string tutto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (tutto.empty()) return std::nullopt;
    std::vector<std::string> r;
    std::size_t inizio = 0;
    while (inizio < tutto.size()) {
        const auto fine = tutto.find('\0', inizio);
        r.push_back(tutto.substr(inizio, (fine == std::string::npos ? tutto.size() : fine) - inizio));
        if (fine == std::string::npos) break;
        inizio = fine + 1;
    }
    return r;
}

// Fields 14 and 15 of the status line are the user and system time in clock
// ticks; the second number of "statm" is the resident size in pages.
std::optional<ConsumoProcesso> TabellaProcessi::consumo(int pid) const {
    if (pid <= 0) return std::nullopt;
    const auto campi = campiStato(cartella(pid) / "stat", 15);
    std::uint64_t utente = 0, sistema = 0;
    if (!campi || !intero((*campi)[11], utente) || !intero((*campi)[12], sistema)) return std::nullopt;
    std::ifstream m(cartella(pid) / "statm");
    std::uint64_t totale = 0, residenti = 0;
    if (!(m >> totale >> residenti)) return std::nullopt;
    const long perSecondo = ::sysconf(_SC_CLK_TCK);
    const long pagina = ::sysconf(_SC_PAGESIZE);
    if (perSecondo <= 0 || pagina <= 0) return std::nullopt;
    return ConsumoProcesso{(utente + sistema) * (1'000'000'000ULL / static_cast<std::uint64_t>(perSecondo)),
                           residenti * static_cast<std::uint64_t>(pagina)};
}

}  // namespace velto
