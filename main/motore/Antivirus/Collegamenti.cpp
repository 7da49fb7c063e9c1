#include "motore/Antivirus/Collegamenti.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "motore/Antivirus/CartelleTemporanee.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// A place as its real path, so a home reached through a link (/home ->
// /usr/home) still holds the real paths of its files.
std::string reale(const fs::path& p) {
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal().string() : r.string();
}

std::vector<std::string> postiDiVelto() {
    const Luoghi& l = luoghi();
    std::vector<std::string> posti{reale(l.casa), reale(l.diSistema("/Users/Shared"))};
    for (const std::string& t : cartelleTemporanee()) posti.push_back(reale(t));
    for (const fs::path& v : l.cartelleVolumi()) posti.push_back(reale(v));
    return posti;
}

// A walk meets many links (a home full of tools' links): the places are
// resolved once for the places of the process, again only when those change.
std::vector<std::string> postiDiVeltoRicordati() {
    static std::mutex lucchetto;
    static std::string chiave;
    static std::vector<std::string> posti;
    const Luoghi& l = luoghi();
    const char* tmp = std::getenv("TMPDIR");
    const std::string adesso = l.casa.string() + '\n' + l.radice.string() + '\n' + (tmp ? tmp : "");
    std::lock_guard g(lucchetto);
    if (adesso != chiave || posti.empty()) {
        posti = postiDiVelto();
        chiave = adesso;
    }
    return posti;
}

}  // namespace

std::optional<std::string> cosaSpeciale(unsigned modo) {
    if (S_ISFIFO(modo)) return "una FIFO";
    if (S_ISSOCK(modo)) return "un socket";
    if (S_ISCHR(modo) || S_ISBLK(modo)) return "un dispositivo";
    return std::nullopt;
}

bool neiPostiDiVelto(const std::string& r) {
    for (const std::string& posto : postiDiVeltoRicordati())
        if (posto.size() > 1 && dentroCartella(r, posto)) return true;
    return false;
}

std::optional<Collegamento> leggiCollegamento(const std::string& percorso) {
    struct stat s {};
    if (::lstat(percorso.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return std::nullopt;
    Collegamento c;
    std::error_code ec;
    c.scritto = fs::read_symlink(percorso, ec).string();
    // The whole chain resolved by the system, once: a dangling link or a loop
    // gives no real path, and nothing is opened to find out.
    const fs::path r = fs::canonical(percorso, ec);
    if (ec) return c;
    c.reale = r.string();
    if (!neiPostiDiVelto(c.reale)) {
        c.dove = Collegamento::Dove::fuori;
        return c;
    }
    // The real path has no link left in it: its last part is looked at, not followed.
    struct stat t {};
    if (::lstat(c.reale.c_str(), &t) != 0) return c;
    if (S_ISREG(t.st_mode)) {
        c.dove = Collegamento::Dove::file;
    } else if (S_ISDIR(t.st_mode)) {
        c.dove = Collegamento::Dove::cartella;
    } else if (const auto cosa = cosaSpeciale(t.st_mode)) {
        c.dove = Collegamento::Dove::speciale;
        c.cosa = *cosa;
    }
    return c;
}

}  // namespace velto
