#include "piattaforma/CartelleDiVelto.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <optional>

#include "piattaforma/Descrittore.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/RegistroDiSistema.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

std::vector<CartellaMessaDaParte>& messeDaParte() {
    static std::vector<CartellaMessaDaParte> messe;
    return messe;
}

constexpr int apertura = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// What stands at `nome` in the open folder: nothing, this user's folder
// (open), or anything else.
enum class Trovata { manca, nostra, altra };

// A folder that no other user can rename or replace an entry in: this
// user's or root's, and writable by nobody else, unless by the sticky bit
// (which lets each rename only their own entries). The user's own group is
// the user's.
bool nessunAltroCambia(const struct stat& st) {
    if (st.st_uid != ::getuid() && st.st_uid != 0) return false;
    const bool altriScrivono = (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getgid());
    return !altriScrivono || (st.st_mode & S_ISVTX) != 0;
}

// Walks the real path `reale` from "/" one name at a time without following
// a link, so what is checked is what is opened: the open last folder when
// every folder on the way (the last one too) is one that `nessunAltroCambia`;
// else nothing, and `aperto` names the first one another user could change.
Descrittore percorriChiuso(const fs::path& reale, fs::path& aperto) {
    Descrittore passo(::open("/", apertura));
    fs::path finora = "/";
    for (const auto& pezzo : reale.relative_path()) {
        struct stat st {};
        if (!passo.valido() || ::fstat(passo.get(), &st) != 0 || !nessunAltroCambia(st)) {
            aperto = finora;
            return {};
        }
        passo = Descrittore(::openat(passo.get(), pezzo.c_str(), apertura));
        finora /= pezzo;
    }
    struct stat st {};
    if (!passo.valido() || ::fstat(passo.get(), &st) != 0 || !nessunAltroCambia(st)) {
        aperto = finora;
        return {};
    }
    return passo;
}

fs::path percorsoReale(const std::string& viaProc) {
    std::string meta(PATH_MAX, '\0');
    const char* reale = ::realpath(viaProc.c_str(), meta.data());
    return reale ? fs::path(reale) : fs::path();
}

// The folder a link at `nome` leads to, open, when it is the person's own
// arrangement (a folder moved to another disk): a folder of this user's that
// nobody else can write, reached from "/" through folders in which no other
// user can rename or replace the way on.
Descrittore seguiCollegamento(int cartella, const std::string& nome) {
    const fs::path destinazione = percorsoReale("/proc/self/fd/" + std::to_string(cartella) + "/" + nome);
    if (destinazione.empty()) return {};
    fs::path aperto;
    Descrittore passo = percorriChiuso(destinazione.parent_path(), aperto);
    if (passo.valido()) passo = Descrittore(::openat(passo.get(), destinazione.filename().c_str(), apertura));
    struct stat st {};
    if (!passo.valido() || ::fstat(passo.get(), &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 022) != 0)
        return {};
    return passo;
}

Trovata guarda(int cartella, const std::string& nome, Descrittore& aperta) {
    struct stat st {};
    if (::fstatat(cartella, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? Trovata::manca : Trovata::altra;
    if (S_ISLNK(st.st_mode)) {
        aperta = seguiCollegamento(cartella, nome);
        return aperta.valido() ? Trovata::nostra : Trovata::altra;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return Trovata::altra;
    aperta = Descrittore(::openat(cartella, nome.c_str(), apertura));
    struct stat sa {};
    // Another folder in its place between the look and the opening is looked at again next time.
    if (!aperta.valido() || ::fstat(aperta.get(), &sa) != 0 || sa.st_ino != st.st_ino || sa.st_uid != ::getuid())
        return Trovata::altra;
    // Our own folder open to others: closed, as Velto makes it.
    if ((sa.st_mode & 022) != 0) ::fchmod(aperta.get(), sa.st_mode & 0700);
    return Trovata::nostra;
}

std::string nomeAccanto(const std::string& nome) {
    return nome + ".non-di-velto-" + std::to_string(static_cast<long long>(std::time(nullptr)));
}

// One folder of Velto's inside the open `sopra`: its descriptor when it is
// (or now is) this user's own; what was wrong is added to `trovate`.
Descrittore assicura(int sopra, const fs::path& cartella, bool mettiDaParte, std::vector<CartellaMessaDaParte>& trovate) {
    const std::string nome = cartella.filename().string();
    Descrittore aperta;
    switch (guarda(sopra, nome, aperta)) {
        case Trovata::nostra: return aperta;
        // Made by its first writer, as ever: nothing stands there to be wrong.
        case Trovata::manca: return {};
        case Trovata::altra: break;
    }
    CartellaMessaDaParte t{cartella, {}};
    const std::string accanto = nomeAccanto(nome);
    // The entry itself is renamed, never what a link there leads to.
    if (mettiDaParte && ::renameat2(sopra, nome.c_str(), sopra, accanto.c_str(), RENAME_NOREPLACE) == 0) {
        t.altrove = cartella.parent_path() / accanto;
        if (::mkdirat(sopra, nome.c_str(), 0700) != 0 || guarda(sopra, nome, aperta) != Trovata::nostra) aperta = {};
    }
    notaDiVeltoNelRegistroDiSistema(
        t.altrove.empty() ? "Cartella di Velto non sua, non usata: " + nomeSenzaEquivoci(cartella.string())
                          : "Cartella di Velto non sua, messa da parte: " + nomeSenzaEquivoci(cartella.string()) + " → " +
                                nomeSenzaEquivoci(t.altrove.string()));
    trovate.push_back(std::move(t));
    return aperta;
}

// The folder's parent, opened following links: the user's base folders may
// be links of their own.
Descrittore apriSopra(const fs::path& cartella) {
    return Descrittore(::open(cartella.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The first folder on the real way to the open `sopra` (itself included) in
// which another user could rename or replace the entry leading on; nothing
// when there is none, and the folder the walk reaches is `sopra` itself.
std::optional<fs::path> viaCheAltriCambiano(int sopra) {
    const fs::path reale = percorsoReale("/proc/self/fd/" + std::to_string(sopra));
    if (reale.empty()) return fs::path("/");
    fs::path aperto;
    const Descrittore raggiunta = percorriChiuso(reale, aperto);
    struct stat a {}, b {};
    if (!raggiunta.valido()) return aperto;
    if (::fstat(raggiunta.get(), &a) != 0 || ::fstat(sopra, &b) != 0 || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
        return reale;
    return std::nullopt;
}

void rifiuta(const fs::path& cartella, const fs::path& aperto, std::vector<CartellaMessaDaParte>& trovate) {
    notaDiVeltoNelRegistroDiSistema("Cartella di Velto non usata: " + nomeSenzaEquivoci(cartella.string()) +
                                    " passa da " + nomeSenzaEquivoci(aperto.string()) +
                                    ", dove un altro utente può spostare ciò che contiene");
    trovate.push_back({cartella, {}, aperto});
}

}  // namespace

std::vector<CartellaMessaDaParte> assicuraCartelleDiVelto(bool mettiDaParte) {
    Luoghi l = luoghi();
    std::vector<CartellaMessaDaParte> trovate;
    bool cambiate = false;
    const auto una = [&](const fs::path& cartella, const std::vector<std::string>& dentro, bool& rifiutata) {
        const Descrittore sopra = apriSopra(cartella);
        const std::size_t prima = trovate.size();
        // A way to the folder that another user can change is no place of
        // Velto's, whatever stands there: nothing is set aside, none is used.
        if (sopra.valido()) {
            if (const auto aperto = viaCheAltriCambiano(sopra.get())) {
                rifiuta(cartella, *aperto, trovate);
                rifiutata = true;
                cambiate = true;
                return;
            }
        }
        Descrittore propria = sopra.valido() ? assicura(sopra.get(), cartella, mettiDaParte, trovate) : Descrittore();
        for (const std::string& nome : dentro) {
            const std::size_t finora = trovate.size();
            if (propria.valido() && !assicura(propria.get(), cartella / nome, mettiDaParte, trovate).valido() &&
                trovate.size() > finora)
                propria = {};
        }
        if (!propria.valido() && trovate.size() > prima) {
            rifiutata = true;
            cambiate = true;
        }
    };
    una(l.supportoApp(), {"regole", "Quarantena"}, l.datiRifiutati);
    // The single-instance notes are deleted in: that folder is checked as well.
    una(l.cacheApp(), {"schermi"}, l.cacheRifiutata);
    una(l.cartellaConfig() / "velto", {}, l.configRifiutata);
    if (cambiate) impostaLuoghi(std::move(l));
    for (const auto& t : trovate)
        if (!t.altrove.empty() || (mettiDaParte && !t.viaAperta.empty())) messeDaParte().push_back(t);
    return trovate;
}

std::vector<CartellaMessaDaParte> cartelleMesseDaParte() { return messeDaParte(); }

bool togliNellaCartellaDiVelto(const fs::path& cartella, const std::function<bool(const std::string&)>& togli) {
    const Descrittore sopra = apriSopra(cartella);
    if (!sopra.valido()) return false;
    const Descrittore aperta(::openat(sopra.get(), cartella.filename().c_str(), apertura));
    struct stat st {};
    if (!aperta.valido() || ::fstat(aperta.get(), &st) != 0 || st.st_uid != ::getuid()) return false;
    // The listing reads a copy: the descriptor the names are removed in stays this one.
    DIR* elenco = ::fdopendir(::fcntl(aperta.get(), F_DUPFD_CLOEXEC, 0));
    if (elenco == nullptr) return false;
    std::vector<std::string> nomi;
    while (const dirent* voce = ::readdir(elenco)) {
        const std::string nome = voce->d_name;
        if (nome != "." && nome != ".." && togli(nome)) nomi.push_back(nome);
    }
    ::closedir(elenco);
    for (const auto& nome : nomi) ::unlinkat(aperta.get(), nome.c_str(), 0);
    return true;
}

}  // namespace velto
