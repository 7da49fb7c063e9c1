#include "motore/Analisi/PercorsoIntoccabile.h"

#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "motore/Analisi/Parallelo.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

constexpr std::array<std::string_view, 4> nomiProtetti{"backups.backupdb", "wallet.dat", "wallets", "keystore"};

constexpr std::array<std::string_view, 21> suffissiProtetti{
    ".photoslibrary", ".musiclibrary", ".tvlibrary",   ".fcpbundle",     ".imovielibrary", ".lrcat",
    ".lrdata",        ".cocatalog",    ".cosessiondb", ".logicx",        ".band",          ".aplibrary",
    ".pvm",           ".vmwarevm",     ".utm",         ".sparsebundle",  ".sparseimage",   ".backupbundle",
    ".keychain-db",   ".keychain",     ".dtbase2"};

// The owner's personal folder on the Desktop.
constexpr std::string_view cartellaPersonaleScrivania = "Personale";

// The trees of the operating system here: never cleaned whatever a source finds
// (the helper's list, so that root refuses the same trees).
constexpr auto alberiDiSistemaLinux = ListeAiutante::alberiDiSistema;

std::vector<std::string_view> parti(std::string_view percorso) {
    std::vector<std::string_view> r;
    std::size_t i = 0;
    while (i < percorso.size()) {
        const std::size_t j = std::min(percorso.find('/', i), percorso.size());
        if (j > i) r.push_back(percorso.substr(i, j - i));
        i = j + 1;
    }
    return r;
}

bool dentroDi(std::string_view percorso, std::string_view albero) {
    if (albero == "/") return true;
    return percorso == albero ||
           (percorso.size() > albero.size() && percorso.starts_with(albero) && percorso[albero.size()] == '/');
}

std::string standard(const std::filesystem::path& p) { return percorsoStandard(p.string()); }

// The desktop's names of the desktop, downloads and documents folders.
struct CartelleDelDesktop {
    std::vector<std::string> chiave;
    std::vector<std::string> scrivanie;
};

CartelleDelDesktop cartelleDelDesktop(const Luoghi& l) {
    CartelleDelDesktop c;
    for (const auto tipo : {CartellaUtente::scrivania, CartellaUtente::scaricati, CartellaUtente::documenti})
        for (const auto& p : cartelleUtente(l, tipo)) c.chiave.push_back(standard(p));
    for (const auto& p : cartelleUtente(l, CartellaUtente::scrivania)) c.scrivanie.push_back(standard(p));
    return c;
}

struct Regole {
    std::vector<std::string> cartelleChiave;
    std::vector<std::string> alberi;
};

Regole regoleDi(const Luoghi& l) {
    Regole r;
    std::vector<std::string> case_{standard(l.casa)};
    char risolta[PATH_MAX];
    if (realpath(l.casa.c_str(), risolta) && case_[0] != risolta) case_.emplace_back(risolta);
    r.cartelleChiave = {"/", standard(l.radice)};
    for (const char* s : {"/Applications", "/Library", "/Users"}) r.cartelleChiave.push_back(standard(l.diSistema(s)));
    for (const std::string& casa : case_) {
        r.cartelleChiave.push_back(casa);
        for (const char* sotto : {"/Desktop", "/Library", "/Downloads", "/Documents"})
            r.cartelleChiave.push_back(casa + sotto);
        r.alberi.push_back(casa + "/Pictures/Photos Library.photoslibrary");
        r.alberi.push_back(casa + "/Desktop/" + std::string(cartellaPersonaleScrivania));
        r.alberi.push_back(casa + "/.claude");
        r.alberi.push_back(casa + "/Library/Keychains");
    }
    // The desktop's own names of the same folders ("~/Scrivania"), when they differ.
    const CartelleDelDesktop delDesktop = cartelleDelDesktop(l);
    r.cartelleChiave.insert(r.cartelleChiave.end(), delDesktop.chiave.begin(), delDesktop.chiave.end());
    for (const std::string& c : delDesktop.scrivanie) r.alberi.push_back(c + "/" + std::string(cartellaPersonaleScrivania));
    r.alberi.push_back(standard(l.quarantenaUtente()));
    r.alberi.push_back("/System");
    r.alberi.push_back(standard(l.diSistema("/System")));
    for (std::string_view a : alberiDiSistemaLinux) {
        r.alberi.emplace_back(a);
        r.alberi.push_back(standard(l.diSistema(a)));
    }
    return r;
}

// Every path an analysis offers is tested, thousands of them: the rules
// (which read user-dirs.dirs and resolve the home) are kept for a second per
// set of places rather than made again for each path.
std::shared_ptr<const Regole> regoleAttuali() {
    static std::mutex blocco;
    static std::string chiaveLetta;
    static std::chrono::steady_clock::time_point letta;
    static std::shared_ptr<const Regole> ultime;
    const Luoghi& l = luoghi();
    const std::string chiave = l.casa.string() + "\n" + l.radice.string() + "\n" + l.datiUtente.string() + "\n" +
                               l.configUtente.string();
    const auto adesso = std::chrono::steady_clock::now();
    std::lock_guard b(blocco);
    if (!ultime || chiave != chiaveLetta || adesso - letta >= std::chrono::seconds(1)) {
        ultime = std::make_shared<const Regole>(regoleDi(l));
        chiaveLetta = chiave;
        letta = adesso;
    }
    return ultime;
}

bool protettoSecondo(const Regole& r, const std::string& p) {
    for (const auto& chiave : r.cartelleChiave)
        if (p == chiave) return true;
    const std::vector<std::string_view> componenti = parti(p);
    for (std::string_view c : componenti) {
        const std::string basso = minuscolo(c);
        for (std::string_view nome : nomiProtetti)
            if (basso == nome) return true;
        for (std::string_view suffisso : suffissiProtetti)
            if (std::string_view(basso).ends_with(suffisso)) return true;
    }
    // "/lib", "/lib64", "/lib32", "/libx32": every library tree at the top.
    if (!componenti.empty() && p[0] == '/' && componenti[0].starts_with("lib")) return true;
    for (const auto& albero : r.alberi)
        if (dentroDi(p, albero)) return true;
    return false;
}

// The path with its links resolved: the longest part that exists, resolved,
// followed by the rest as written.
std::string risolto(const std::string& p) {
    std::string esistente = p;
    std::string resto;
    char buffer[PATH_MAX];
    while (!esistente.empty()) {
        if (realpath(esistente.c_str(), buffer)) {
            std::string r = buffer;
            if (!resto.empty()) r += (r == "/" ? "" : "/") + resto;
            return r;
        }
        const std::size_t barra = esistente.rfind('/');
        if (barra == std::string::npos) break;
        const std::string nome = esistente.substr(barra + 1);
        resto = resto.empty() ? nome : nome + "/" + resto;
        esistente = barra == 0 ? "/" : esistente.substr(0, barra);
        if (esistente == "/" && !realpath("/", buffer)) break;
    }
    return p;
}

}  // namespace

std::string percorsoStandard(const std::string& percorso) {
    std::string p = percorso;
    if (p == "~" || p.starts_with("~/")) p = luoghi().casa.string() + p.substr(1);
    const bool assoluto = !p.empty() && p[0] == '/';
    std::vector<std::string_view> pila;
    for (std::string_view c : parti(p)) {
        if (c == ".") continue;
        if (c == "..") {
            if (!pila.empty() && pila.back() != "..") pila.pop_back();
            else if (!assoluto) pila.push_back(c);
            continue;
        }
        pila.push_back(c);
    }
    std::string r = assoluto ? "/" : "";
    for (std::size_t i = 0; i < pila.size(); ++i) {
        if (i > 0) r += '/';
        r += pila[i];
    }
    return r.empty() && !assoluto ? "." : r;
}

namespace {

bool intoccabileSecondo(const Regole& regole, const std::string& percorso) {
    const std::string scritto = percorsoStandard(percorso);
    if (scritto.empty() || scritto[0] != '/') return true;  // a relative path names nothing certain
    if (protettoSecondo(regole, scritto)) return true;
    const std::string reale = risolto(scritto);
    return reale != scritto && protettoSecondo(regole, reale);
}

}  // namespace

bool percorsoIntoccabile(const std::string& percorso) {
    // The places can be replaced (tests do), so the rules follow the current ones.
    return intoccabileSecondo(*regoleAttuali(), percorso);
}

std::vector<char> percorsiIntoccabili(const std::vector<std::string>& percorsi) {
    const auto regole = regoleAttuali();
    std::vector<char> intoccabili(percorsi.size(), 1);
    // Resolving a path costs a few system calls a folder of it: the paths are
    // resolved side by side on the process's cores.
    perOgniInParallelo(percorsi.size(), [&](std::size_t i) { intoccabili[i] = intoccabileSecondo(*regole, percorsi[i]); });
    return intoccabili;
}

}  // namespace velto
