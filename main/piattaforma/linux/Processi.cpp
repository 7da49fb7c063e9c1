#include "piattaforma/Processi.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <fstream>
#include <sstream>
#include <string_view>

#include "piattaforma/Testo.h"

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

// A program started from a memory file (memfd) has no path: the kernel names
// its program "/memfd:<name>" and, on recent kernels, its command "memfd:<name>".
constexpr std::string_view prefissoMemfd = "memfd:";
bool daMemoria(std::string_view nomeOPercorso) {
    if (nomeOPercorso.starts_with('/')) nomeOPercorso.remove_prefix(1);
    return nomeOPercorso.starts_with(prefissoMemfd);
}

// The kernel's flag of a thread that belongs to the kernel itself.
constexpr std::uint64_t flagThreadDelKernel = 0x00200000;
// A record of the table is small; what does not fit in this is garbled.
constexpr std::size_t limiteRecordByte = 4096;
// A command line longer than this is read cut short.
constexpr std::size_t limiteArgomentiByte = 32 * 1024;
// An environment longer than this is read cut short.
constexpr std::size_t limiteAmbienteByte = 256 * 1024;

// One read of a small record of the table, without the stream machinery: the
// sampler reads two of them per process every two seconds.
std::optional<std::string> leggiRecord(const std::string& percorso) {
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    char buffer[limiteRecordByte];
    std::size_t letti = 0;
    while (letti < sizeof buffer) {
        const ssize_t n = ::read(fd, buffer + letti, sizeof buffer - letti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        letti += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (letti == 0 || letti == sizeof buffer) return std::nullopt;
    return std::string(buffer, letti);
}

// The blank-separated words of a text, as views into it.
std::vector<std::string_view> parole(std::string_view testo) {
    std::vector<std::string_view> r;
    std::size_t i = 0;
    while (i < testo.size()) {
        while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\n')) ++i;
        const std::size_t inizio = i;
        while (i < testo.size() && testo[i] != ' ' && testo[i] != '\n') ++i;
        if (i > inizio) r.push_back(testo.substr(inizio, i - inizio));
    }
    return r;
}

std::optional<std::uint64_t> intero(std::string_view testo) {
    std::uint64_t n = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    if (errore != std::errc() || fine != testo.data() + testo.size()) return std::nullopt;
    return n;
}

std::uint64_t nanoPerTick() {
    static const std::uint64_t n = [] {
        const long tick = ::sysconf(_SC_CLK_TCK);
        return tick > 0 ? 1'000'000'000ull / static_cast<std::uint64_t>(tick) : 10'000'000ull;
    }();
    return n;
}

std::uint64_t bytePerPagina() {
    static const std::uint64_t n = [] {
        const long p = ::sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<std::uint64_t>(p) : 4096ull;
    }();
    return n;
}

// A kernel record of NUL-separated entries (arguments, environment), at most
// `limite` bytes of it, invalid UTF-8 repaired; nothing when unreadable or empty.
std::optional<std::vector<std::string>> vociSeparateDaNul(const fs::path& file, std::size_t limite) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string testo(limite, '\0');
    std::size_t letti = 0;
    while (letti < testo.size()) {
        const ssize_t n = ::read(fd, testo.data() + letti, testo.size() - letti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        letti += static_cast<std::size_t>(n);
    }
    ::close(fd);
    testo.resize(letti);
    if (testo.empty()) return std::nullopt;
    std::vector<std::string> r;
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        const auto fine = testo.find('\0', inizio);
        r.push_back(riparaUtf8(testo.substr(inizio, (fine == std::string::npos ? testo.size() : fine) - inizio)));
        if (fine == std::string::npos) break;
        inizio = fine + 1;
    }
    return r;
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

// In the status record the fields after the name's last ")" start at 3: 9 is
// the flags, 14 and 15 the user and system time, 22 the start time. The
// memory record counts pages: resident second, file-backed and shared third.
std::optional<UtilizzoProcesso> TabellaProcessi::utilizzo(int pid) const {
    if (pid <= 0) return std::nullopt;
    // Called for every process every two seconds: one path buffer, no path objects.
    std::string percorso = radice_.string();
    percorso += '/';
    percorso += std::to_string(pid);
    percorso += '/';
    const std::size_t base = percorso.size();
    percorso += "stat";
    const auto stat = leggiRecord(percorso);
    if (!stat) return std::nullopt;
    const auto chiusa = stat->rfind(')');
    if (chiusa == std::string::npos) return std::nullopt;
    const auto campi = parole(std::string_view(*stat).substr(chiusa + 1));
    if (campi.size() < 20) return std::nullopt;
    const auto campo = [&](int n) { return intero(campi[static_cast<std::size_t>(n - 3)]); };
    const auto flag = campo(9), utente = campo(14), sistema = campo(15), avvio = campo(22);
    if (!flag || !utente || !sistema || !avvio) return std::nullopt;
    UtilizzoProcesso u;
    u.avvio = *avvio;
    u.delKernel = (*flag & flagThreadDelKernel) != 0;
    u.tempoNano = (*utente + *sistema) * nanoPerTick();
    if (u.delKernel) return u;
    percorso.resize(base);
    percorso += "statm";
    const auto statm = leggiRecord(percorso);
    if (!statm) return std::nullopt;
    const auto pagine = parole(*statm);
    if (pagine.size() < 3) return std::nullopt;
    const auto residenti = intero(pagine[1]), condivise = intero(pagine[2]);
    if (!residenti || !condivise) return std::nullopt;
    u.memoria = *residenti > *condivise ? (*residenti - *condivise) * bytePerPagina() : 0;
    return u;
}

std::optional<std::string> TabellaProcessi::nome(int pid) const {
    if (pid <= 0) return std::nullopt;
    auto testo = leggiRecord((cartella(pid) / "comm").string());
    if (!testo) return std::nullopt;
    // The kernel ends the name with a line feed; a name cut by hand may carry NUL padding.
    const auto fine = testo->find_first_of(std::string_view("\n\0", 2));
    if (fine != std::string::npos) testo->resize(fine);
    if (testo->empty()) return std::nullopt;
    if (daMemoria(*testo) || daMemoria(collegamento(cartella(pid) / "exe").value_or(""))) {
        // The name the program was started under, never the memory file's.
        const auto a = argomenti(pid);
        if (!a || a->empty()) return std::nullopt;
        const std::string base = fs::path(a->front()).filename().string();
        if (base.empty() || daMemoria(base)) return std::nullopt;
        return riparaUtf8(base);
    }
    return riparaUtf8(*testo);
}

std::optional<std::string> TabellaProcessi::nomeIntero(int pid) const {
    auto n = nome(pid);
    if (!n) return n;
    const auto comando = leggiRecord((cartella(pid) / "comm").string());
    // The kernel keeps 15 bytes of a command name: a shorter one is whole.
    constexpr std::size_t byteNomeComando = 15;
    if (!comando || comando->size() < byteNomeComando + 1 || (*comando)[byteNomeComando] != '\n') return n;
    const std::string_view taglio(comando->data(), byteNomeComando);
    std::vector<std::string> candidati;
    if (const auto programma = eseguibile(pid)) candidati.push_back(*programma);
    if (const auto a = argomenti(pid))
        for (std::size_t i = 0; i < a->size() && i < 2; ++i) candidati.push_back((*a)[i]);
    for (const std::string& c : candidati) {
        const std::string base = fs::path(c).filename().string();
        if (base.size() > taglio.size() && base.starts_with(taglio)) return riparaUtf8(base);
    }
    return n;
}

std::optional<std::string> TabellaProcessi::gruppoDiControllo(int pid) const {
    if (pid <= 0) return std::nullopt;
    const auto testo = leggiRecord((cartella(pid) / "cgroup").string());
    if (!testo) return std::nullopt;
    std::optional<std::string_view> percorso;
    std::string_view testoIntero(*testo);
    std::size_t i = 0;
    while (i < testoIntero.size()) {
        std::size_t fine = testoIntero.find('\n', i);
        if (fine == std::string_view::npos) fine = testoIntero.size();
        const std::string_view r = testoIntero.substr(i, fine - i);
        i = fine + 1;
        constexpr std::string_view systemdV1 = ":name=systemd:";
        if (r.starts_with("0::")) percorso = r.substr(3);
        else if (const auto at = r.find(systemdV1); !percorso && at != std::string_view::npos)
            percorso = r.substr(at + systemdV1.size());
    }
    if (!percorso || percorso->empty()) return std::nullopt;
    return std::string(*percorso);
}

std::optional<std::string> TabellaProcessi::unitaDiControllo(int pid) const {
    const auto percorso = gruppoDiControllo(pid);
    if (!percorso) return std::nullopt;
    const auto barra = percorso->rfind('/');
    std::string ultimo = barra == std::string::npos ? *percorso : percorso->substr(barra + 1);
    if (ultimo.empty()) return std::nullopt;
    return ultimo;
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
    if (!assoluto(e) || daMemoria(*e)) return std::nullopt;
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

std::optional<std::vector<std::string>> TabellaProcessi::argomenti(int pid) const {
    if (pid <= 0) return std::nullopt;
    // Enough to tell which script an interpreter runs or which session a chat
    // serves; a longer line is cut.
    return vociSeparateDaNul(cartella(pid) / "cmdline", limiteArgomentiByte);
}

std::optional<std::vector<std::string>> TabellaProcessi::ambiente(int pid) const {
    if (pid <= 0) return std::nullopt;
    return vociSeparateDaNul(cartella(pid) / "environ", limiteAmbienteByte);
}

}  // namespace velto
