/*
 * Finds out when the user last logged in locally, whether desktop autostart launched this process,
 * and what a process is called. ultimoAccessoLocale prefers the utmp records and falls back to
 * logind's session file; segnoAvvioAutomatico looks at an environment variable and then at the
 * process's own cgroup. Where no answer is found the optionals stay empty, while nomeProcesso
 * returns a substitute text.
 */
#include "piattaforma/Sessione.h"

#include <pwd.h>
#include <unistd.h>
#include <utmpx.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

std::string nomeUtente() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    return {};
}

// A file that cannot be opened gives an empty string, which the callers here treat as no
// information.
std::string leggiTesto(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<double> accessoDaiRegistri(const std::string& utente) {
    static std::mutex bloccoUtmp;  // the C library's reader keeps global state
    std::lock_guard g(bloccoUtmp);
    const std::string file = luoghi().diSistema("/var/run/utmp").string();
    if (utmpxname(file.c_str()) != 0) return std::nullopt;
    std::optional<double> ultimo;
    setutxent();
    while (const utmpx* r = getutxent()) {
        if (r->ut_type != USER_PROCESS) continue;
        // The utmp fields are fixed-size arrays that need not end in a null byte, so strnlen
        // bounds the length by the array.
        const std::string_view linea(r->ut_line, strnlen(r->ut_line, sizeof r->ut_line));
        const std::string_view chi(r->ut_user, strnlen(r->ut_user, sizeof r->ut_user));
        if (chi != utente || !lineaLocale(linea)) continue;
        const double quando = static_cast<double>(r->ut_tv.tv_sec) + r->ut_tv.tv_usec / 1'000'000.0;
        if (!ultimo || quando > *ultimo) ultimo = quando;
    }
    endutxent();
    return ultimo;
}

// logind's record of this session; its format is systemd's own, read only for the start time.
std::optional<double> accessoDaLogind() {
    const char* sessione = std::getenv("XDG_SESSION_ID");
    // The id becomes a file name below, and a slash in it would lead to another folder.
    if (!sessione || !*sessione || std::strchr(sessione, '/')) return std::nullopt;
    std::istringstream righe(leggiTesto(luoghi().diSistema("/run/systemd/sessions").string() + "/" + sessione));
    std::optional<double> inizio;
    bool remota = false;
    bool nostra = false;
    for (std::string r; std::getline(righe, r);) {
        if (r == "REMOTE=1") remota = true;
        // The id comes from the environment, so the record counts only if its UID is that of this
        // process.
        if (r == "UID=" + std::to_string(getuid())) nostra = true;
        if (r.starts_with("REALTIME=")) {
            char* fine = nullptr;
            const unsigned long long us = std::strtoull(r.c_str() + 9, &fine, 10);
            // logind writes microseconds: "REALTIME=1700000000500000" becomes 1700000000.5
            // seconds. Trailing characters or a zero leave the time unset.
            if (fine && *fine == '\0' && us > 0) inizio = static_cast<double>(us) / 1'000'000.0;
        }
    }
    if (remota || !nostra) return std::nullopt;
    return inizio;
}

}  // namespace

bool lineaLocale(std::string_view linea) {
    auto cifreDopo = [&](std::string_view prefisso) {
        // At least one digit must follow the prefix: "tty2" and ":0" pass, while a bare "tty",
        // "pts/0" and ":0.0" do not.
        if (!linea.starts_with(prefisso) || linea.size() == prefisso.size()) return false;
        for (char c : linea.substr(prefisso.size())) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    };
    return linea == "console" || cifreDopo("tty") || cifreDopo(":") || cifreDopo("seat");
}

std::optional<double> ultimoAccessoLocale() {
    const std::string utente = nomeUtente();
    if (utente.empty()) return std::nullopt;
    if (auto t = accessoDaiRegistri(utente)) return t;
    return accessoDaLogind();
}

std::optional<std::string> unitaAvvioAutomatico(std::string_view cgroup) {
    std::istringstream righe{std::string(cgroup)};
    for (std::string r; std::getline(righe, r);) {
        const std::string percorso = r.substr(r.find(':', r.find(':') + 1) + 1);
        const std::string ultimo = percorso.substr(percorso.rfind('/') + 1);
        if (ultimo.starts_with("app-") && ultimo.ends_with("@autostart.service")) return ultimo;
    }
    return std::nullopt;
}

std::optional<std::string> segnoAvvioAutomatico() {
    // The answer is worked out once and kept, because the first call removes the variable from the
    // environment and a later look would no longer find it. Child processes started afterwards do
    // not inherit it either.
    static const std::optional<std::string> segno = []() -> std::optional<std::string> {
        const char* id = std::getenv("DESKTOP_AUTOSTART_ID");
        const bool daSessione = id && *id;
        unsetenv("DESKTOP_AUTOSTART_ID");
        if (daSessione) return "DESKTOP_AUTOSTART_ID";
        return unitaAvvioAutomatico(leggiTesto("/proc/self/cgroup"));
    }();
    return segno;
}

std::string nomeProcesso(int pid) {
    if (pid <= 0) return "?";
    std::string nome = leggiTesto("/proc/" + std::to_string(pid) + "/comm");
    while (!nome.empty() && (nome.back() == '\n' || nome.back() == '\0')) nome.pop_back();
    return nome.empty() ? "pid " + std::to_string(pid) : nome;
}

}  // namespace velto
