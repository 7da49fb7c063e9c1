#include "piattaforma/Istanze.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace velto {
namespace {

struct Stato {
    char stato = '?';
    std::uint64_t avvio = 0;
};

// /proc/<pid>/stat: the command name is in parentheses and may hold blanks and
// ")", so the fields are counted after the last ")".
std::optional<Stato> leggiStat(const fs::path& file) {
    std::ifstream in(file);
    std::string riga;
    if (!in || !std::getline(in, riga)) return std::nullopt;
    const auto chiusa = riga.rfind(')');
    if (chiusa == std::string::npos) return std::nullopt;
    std::istringstream campi(riga.substr(chiusa + 1));
    Stato s;
    std::string campo;
    // After ")": field 3 is the state, field 22 the start time.
    for (int n = 3; n <= 22 && (campi >> campo); ++n) {
        if (n == 3) s.stato = campo.empty() ? '?' : campo.front();
        if (n == 22) {
            const auto r = std::from_chars(campo.data(), campo.data() + campo.size(), s.avvio);
            if (r.ec != std::errc()) return std::nullopt;
            return s;
        }
    }
    return std::nullopt;
}

fs::path leggiEseguibile(const fs::path& link) {
    std::error_code ec;
    std::string p = fs::read_symlink(link, ec).string();
    if (ec) return {};
    constexpr std::string_view cancellato = " (deleted)";
    if (p.ends_with(cancellato)) p.erase(p.size() - cancellato.size());
    return p;
}

std::optional<std::int32_t> numeroCartella(const char* nome) {
    std::int32_t pid = 0;
    const char* fine = nome + std::char_traits<char>::length(nome);
    const auto r = std::from_chars(nome, fine, pid);
    if (r.ec != std::errc() || r.ptr != fine || pid <= 0) return std::nullopt;
    return pid;
}

int apriPidfd(std::int32_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

}  // namespace

std::vector<CopiaInCorso> processiDellUtente(const fs::path& procRadice) {
    std::vector<CopiaInCorso> copie;
    DIR* cartella = ::opendir(procRadice.c_str());
    if (!cartella) return copie;
    const uid_t io = ::getuid();
    while (const dirent* voce = ::readdir(cartella)) {
        const auto pid = numeroCartella(voce->d_name);
        if (!pid) continue;
        const fs::path base = procRadice / voce->d_name;
        struct stat st {};
        if (::stat(base.c_str(), &st) != 0 || st.st_uid != io) continue;
        CopiaInCorso c;
        c.pid = *pid;
        const auto s = leggiStat(base / "stat");
        c.letta = s.has_value();
        if (s) {
            c.avvio = s->avvio;
            c.zombie = s->stato == 'Z' || s->stato == 'X';
        }
        c.eseguibile = leggiEseguibile(base / "exe");
        copie.push_back(std::move(c));
    }
    ::closedir(cartella);
    return copie;
}

std::uint64_t avvioDiQuestoProcesso() {
    const auto s = leggiStat("/proc/self/stat");
    return s ? s->avvio : 0;
}

bool processoEsiste(std::int32_t pid) {
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

GuardiaProcesso::GuardiaProcesso(std::int32_t pid) {
    if (pid <= 0) return;
    fd_ = apriPidfd(pid);
}

GuardiaProcesso::~GuardiaProcesso() {
    if (fd_ >= 0) ::close(fd_);
}

bool GuardiaProcesso::finito() const { return aspetta(std::chrono::milliseconds(0)); }

bool GuardiaProcesso::aspetta(std::chrono::milliseconds limite) const {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, static_cast<int>(limite.count()));
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

}  // namespace velto
