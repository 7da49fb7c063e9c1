/*
 * Works out where the program's files and the system's folders are. User paths start from the home
 * or the XDG folders, system paths from radice, so a Luoghi with other values moves them all
 * together. diQuestoProcesso fills one from the environment; luoghi gives the one in force and
 * impostaLuoghi replaces it.
 */
#include "piattaforma/Luoghi.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "piattaforma/Processi.h"
#include "piattaforma/Sostituibile.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

// Under a device, not a folder: every read and write there fails at once.
fs::path nessunLuogo() { return "/dev/null/velto"; }

// HOME counts only when absolute; then comes the user database, and the root as a last resort.
fs::path casaDelProcesso() {
    if (const char* h = std::getenv("HOME"); h && *h == '/') return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// A relative value is treated as unset, as the XDG rules ask.
fs::path variabileAssoluta(const char* nome) {
    const char* v = std::getenv(nome);
    return (v && *v == '/') ? fs::path(v) : fs::path();
}

Sostituibile<const Luoghi>& luoghiDelProcesso() {
    static Sostituibile<const Luoghi> s([] { return std::make_shared<const Luoghi>(Luoghi::diQuestoProcesso()); });
    return s;
}

}  // namespace

Luoghi Luoghi::diQuestoProcesso() {
    Luoghi l;
    l.casa = casaDelProcesso();
    // Left empty when unset, so that they follow the home wherever it is moved.
    l.datiUtente = variabileAssoluta("XDG_DATA_HOME");
    l.configUtente = variabileAssoluta("XDG_CONFIG_HOME");
    l.cacheUtente = variabileAssoluta("XDG_CACHE_HOME");
    l.runtimeUtente = variabileAssoluta("XDG_RUNTIME_DIR");
    const fs::path exe = eseguibileCorrente();
    // Two levels up from the program: /opt/velto/bin/Velto gives /opt/velto/share/velto.
    l.risorse = exe.empty() ? fs::path("/opt/velto/share/velto") : exe.parent_path().parent_path() / "share/velto";
    return l;
}

// Turns macOS spellings into plain ones and places them under radice: "/private/var/log" loses its
// first 8 characters and becomes radice / "var/log". Whole components are compared, so
// "/private/variant" stays as it is. The leading slashes must go, because joining an absolute path
// would discard radice.
fs::path Luoghi::diSistema(std::string_view assoluto) const {
    std::string p(assoluto);
    if (p == "/private/tmp" || p.starts_with("/private/tmp/")) p.erase(0, 8);
    else if (p == "/private/var" || p.starts_with("/private/var/")) p.erase(0, 8);
    else if (p == "/System/Volumes/Data") p = "/";
    else if (p.starts_with("/System/Volumes/Data/")) p.erase(0, 20);
    while (!p.empty() && p.front() == '/') p.erase(0, 1);
    return p.empty() ? radice : radice / p;
}

fs::path Luoghi::inCasa(std::string_view relativo) const {
    while (!relativo.empty() && relativo.front() == '/') relativo.remove_prefix(1);
    return relativo.empty() ? casa : casa / relativo;
}

// The fallback is chosen at each call, so a later change of casa takes effect here too.
fs::path Luoghi::cartellaDati() const { return datiUtente.empty() ? casa / ".local/share" : datiUtente; }
fs::path Luoghi::cartellaConfig() const { return configUtente.empty() ? casa / ".config" : configUtente; }
fs::path Luoghi::cartellaCache() const { return cacheUtente.empty() ? casa / ".cache" : cacheUtente; }

// When the data folder is refused, the register and the user quarantine fail with it, as both are
// built on this path; cestino starts from cartellaDati and is not affected.
fs::path Luoghi::supportoApp() const { return datiRifiutati ? nessunLuogo() : cartellaDati() / "velto"; }
fs::path Luoghi::cacheApp() const { return cacheRifiutata ? nessunLuogo() : cartellaCache() / "velto"; }
fs::path Luoghi::registroPulizie() const { return supportoApp() / "Registro.md"; }
fs::path Luoghi::preferenze() const {
    return (configRifiutata ? nessunLuogo() : cartellaConfig() / "velto") / "com.zelk.velto.plist";
}
fs::path Luoghi::preferenzeGlobali() const { return {}; }
fs::path Luoghi::quarantenaUtente() const { return supportoApp() / "Quarantena"; }

// Shortens the home to "~" for display, by text alone and without touching the disk. With home
// "/home/u/", "/home/u/Doc" becomes "~/Doc", while "/home/u2" stays whole because a slash must
// follow. A home of "/" is left out, or every absolute path would be shortened.
std::string Luoghi::mostrato(const fs::path& percorso) const {
    const std::string p = percorso.lexically_normal().string();
    std::string c = casa.lexically_normal().string();
    while (c.size() > 1 && c.back() == '/') c.pop_back();
    if (c.empty() || c == "/") return p;
    if (p == c) return "~";
    if (p.starts_with(c + "/")) return "~" + p.substr(c.size());
    return p;
}

fs::path Luoghi::installazione() const { return radice / "opt/velto"; }
fs::path Luoghi::eseguibileInstallato() const { return installazione() / "bin/Velto"; }
fs::path Luoghi::quarantenaAiutante() const { return radice / "var/lib/velto/Quarantena"; }
fs::path Luoghi::logAiutante() const { return radice / "var/log/velto/aiutante.log"; }
fs::path Luoghi::socketAiutante() const { return radice / "run/velto/aiutante.sock"; }
fs::path Luoghi::unitaSystemd() const { return radice / "etc/systemd/system"; }

fs::path Luoghi::cestino() const { return cartellaDati() / "Trash"; }
fs::path Luoghi::avvioAutomatico() const { return cartellaConfig() / "autostart"; }

// The two places where desktop systems mount a user's removable volumes. The folders may not
// exist, and the list is empty when the user has no entry in the user database.
std::vector<fs::path> Luoghi::cartelleVolumi() const {
    std::vector<fs::path> cartelle;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) {
        cartelle.push_back(radice / "media" / pw->pw_name);
        cartelle.push_back(radice / "run/media" / pw->pw_name);
    }
    return cartelle;
}

const Luoghi& luoghi() { return luoghiDelProcesso().attuale(); }

void impostaLuoghi(Luoghi nuovi) { luoghiDelProcesso().imposta(std::make_shared<const Luoghi>(std::move(nuovi))); }

fs::path eseguibileCorrente() { return TabellaProcessi().eseguibile(::getpid()).value_or(""); }

// Links in the installed path are resolved before comparing, so an installation folder reached
// through a link still matches. A program path that cannot be read is empty and never matches.
bool eseguitoDaInstallazione() {
    std::error_code ec;
    const fs::path installato = fs::weakly_canonical(luoghi().eseguibileInstallato(), ec);
    return !ec && eseguibileCorrente() == installato;
}

}  // namespace velto
