#include "motore/Analisi/Sonde.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/Processi.h"
#include "piattaforma/Testo.h"
#include "piattaforma/Volume.h"

namespace velto {
namespace {

std::vector<std::string> righe(const std::string& testo) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i <= testo.size()) {
        std::size_t j = testo.find('\n', i);
        if (j == std::string::npos) j = testo.size();
        if (j > i) r.push_back(testo.substr(i, j - i));
        i = j + 1;
    }
    return r;
}

// Only a temporary folder of this user alone stands for the per-user one: the
// shared /tmp holds everyone's files, and the runtime folder live sockets.
bool temporaneaDellUtente(const std::string& cartella) {
    struct stat st {};
    if (lstat(cartella.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != geteuid() || (st.st_mode & S_IWOTH)) return false;
    const auto& runtime = luoghi().runtimeUtente;
    char risolta[PATH_MAX];
    return runtime.empty() || !realpath(runtime.c_str(), risolta) || cartella != risolta;
}

}  // namespace

std::string eseguibiliAttivi() {
    const TabellaProcessi tabella;
    const auto pid = tabella.elenco();
    if (!pid) return "";
    std::string r;
    for (int p : *pid) {
        const auto e = tabella.eseguibile(p);
        if (!e) continue;
        if (!r.empty()) r += '\n';
        r += minuscolo(riparaUtf8(*e));
    }
    return r;
}

std::optional<std::string> primoProgrammaAttivo(const std::vector<std::string>& nomi) {
    if (nomi.empty()) return std::nullopt;
    std::set<std::string> attivi;
    for (const std::string& riga : righe(eseguibiliAttivi())) attivi.insert(riga.substr(riga.rfind('/') + 1));
    for (const std::string& n : nomi)
        if (attivi.count(minuscolo(n))) return n;
    return std::nullopt;
}

std::vector<std::string> fileApertiSotto(const std::vector<std::string>& cartelle) {
    std::vector<std::string> r;
    if (cartelle.empty()) return r;
    const TabellaProcessi tabella;
    const auto pid = tabella.elenco();
    if (!pid) return r;
    for (int p : *pid)
        for (std::string& f : tabella.fileAperti(p))
            for (const std::string& c : cartelle)
                if (f.starts_with(c)) {
                    r.push_back(std::move(f));
                    break;
                }
    return r;
}

std::set<std::string> cartelleDiLavoroAttive() {
    std::set<std::string> r;
    const TabellaProcessi tabella;
    const auto pid = tabella.elenco();
    if (!pid) return r;
    for (int p : *pid)
        if (auto c = tabella.cartellaDiLavoro(p); c && !c->empty() && *c != "/") r.insert(std::move(*c));
    return r;
}

bool haAccessoCompleto() {
    // Linux guards none of these folders: only a folder that exists and
    // refuses us means the access is missing.
    for (const char* nome : {"Safari", "Mail", "Messages"}) {
        const std::string cartella = (luoghi().inCasa("Library") / nome).string();
        DIR* d = opendir(cartella.c_str());
        if (d) {
            closedir(d);
            continue;
        }
        if (errno == EACCES || errno == EPERM) return false;
    }
    return true;
}

std::optional<std::int64_t> spazioUsatoVolume(const std::string&) { return std::nullopt; }

std::pair<std::int64_t, std::int64_t> liberabileEIstantanee() {
    // No file system here keeps space that it frees by itself on demand.
    const std::int64_t liberabile = 0;
    std::int64_t istantanee = 0;
    for (const std::string& riga :
         righe(eseguiConLimite("/usr/bin/tmutil", {"listlocalsnapshots", "/"}, limiti::attesaTmutilSecondi)))
        if (riga.find("com.apple.TimeMachine") != std::string::npos) ++istantanee;
    return {liberabile, istantanee};
}

std::optional<std::string> cartellaUtenteDarwin(int nome) {
    std::string cartella;
    if (nome == nomeCartellaTemporanea) {
        const char* tmp = std::getenv("TMPDIR");
        if (!tmp || !*tmp) return std::nullopt;
        cartella = tmp;
    } else if (nome == nomeCartellaCache) {
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        cartella = (xdg && *xdg == '/') ? std::string(xdg) : luoghi().inCasa(".cache").string();
    } else {
        return std::nullopt;
    }
    char risolta[PATH_MAX];
    if (realpath(cartella.c_str(), risolta)) cartella = risolta;
    if (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    if (nome == nomeCartellaTemporanea && !temporaneaDellUtente(cartella)) return std::nullopt;
    return cartella;
}

std::optional<VolumeDati> volumeDati() {
    const auto v = spazioVolume(luoghi().casa);
    if (!v) return std::nullopt;
    return VolumeDati{v->totale, v->disponibile};
}

}  // namespace velto
