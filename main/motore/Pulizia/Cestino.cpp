/*
 * Moves one item into the desktop Trash by rename and tells which item a Trash record belongs to.
 * A move opens the item's parent folder and the Trash folders first and then works through those
 * handles. It writes the record under info/ before it renames the item into files/, so an item
 * that arrives already has its record. When a name is taken it tries the next numbered one, and a
 * failed attempt takes its own record away again.
 */
#include "motore/Pulizia/Cestino.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <cstring>
#include <ctime>
#include <string_view>

#include "motore/Analisi/PesoPercorso.h"
#include "motore/Pulizia/LimitiPulizia.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "motore/Sistema/Uscita.h"
#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/InfoCestino.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/TestoErrore.h"
#include "piattaforma/VoceDiCartella.h"

namespace velto {
namespace {

constexpr mode_t modoCestino = 0700;

// Owns one descriptor and closes it on every way out of the move, early returns included. A
// negative value from a failed open is kept and not closed, and copying is barred so that no
// descriptor is closed twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// An existing entry is accepted by mkdirat, but the open then insists on a real folder: a link or
// a plain file under that name gives -1.
int apriOCreaCartella(int genitore, const char* nome) {
    if (::mkdirat(genitore, nome, modoCestino) != 0 && errno != EEXIST) return -1;
    return ::openat(genitore, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The number goes before the last extension so that the file type survives: "foto.jpg" at attempt
// 2 gives "foto.2.jpg", "a.tar.gz" at 3 gives "a.tar.3.gz". A name with no dot, or only a leading
// one, gets it at the end: ".bashrc" gives ".bashrc.2".
std::string nomeCandidato(const std::string& nome, int tentativo) {
    if (tentativo == 1) return nome;
    const auto punto = nome.rfind('.');
    const std::string numero = "." + std::to_string(tentativo);
    if (punto == std::string::npos || punto == 0) return nome + numero;
    return nome.substr(0, punto) + numero + nome.substr(punto);
}

std::string motivo(int errore) { return testoErroreSistema(errore); }

}  // namespace

std::optional<std::string> spostaNelCestino(const std::string& percorso) {
    std::string arrivo;
    return spostaNelCestino(percorso, arrivo);
}

std::optional<std::string> spostaNelCestino(const std::string& percorso, std::string& arrivo) {
    std::string p = percorso;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // Only an absolute path with a real last name goes on. "/" keeps its single slash, leaves an
    // empty name and is refused here, as are "." and "..".
    const auto barra = p.rfind('/');
    if (p.empty() || p[0] != '/' || barra == std::string::npos) return percorsoNonValido;
    const std::string nome = p.substr(barra + 1);
    if (nome.empty() || nome == "." || nome == "..") return percorsoNonValido;

    const Fd genitore(apriCartellaSenzaCollegamenti(barra == 0 ? "/" : p.substr(0, barra)));
    if (genitore.get() < 0) return motivo(errno);
    struct stat st{};
    // The entry itself is examined, not what a link points to, because the link is what will be
    // moved.
    if (::fstatat(genitore.get(), nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return motivo(errno);

    const std::string cestino = luoghi().cestino().string();
    std::error_code ec;
    std::filesystem::create_directories(luoghi().cestino().parent_path(), ec);
    if (::mkdir(cestino.c_str(), modoCestino) != 0 && errno != EEXIST) return motivo(errno);
    const Fd radice(apriCartellaSenzaCollegamenti(cestino));
    if (radice.get() < 0) return motivo(errno);
    const Fd file(apriOCreaCartella(radice.get(), "files"));
    const Fd info(apriOCreaCartella(radice.get(), "info"));
    if (file.get() < 0 || info.get() < 0) return motivo(errno);
    struct stat stFile{};
    if (::fstat(file.get(), &stFile) != 0) return motivo(errno);
    // A rename cannot cross file systems, so the device numbers are compared before any record is
    // written.
    if (stFile.st_dev != st.st_dev) return suUnAltroDisco;

    // Built once from the path without its trailing slashes, so each attempt records the same
    // origin and time.
    const std::string contenuto = contenutoInfoCestino(p, orologio().adesso());
    for (int tentativo = 1; tentativo <= LimitiPulizia::tentativiNomeNelCestino; ++tentativo) {
        const std::string candidato = nomeCandidato(nome, tentativo);
        const std::string nomeInfo = candidato + ".trashinfo";
        // The info file is made first and exclusively: it reserves the name.
        const int fdInfo = ::openat(info.get(), nomeInfo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fdInfo < 0) {
            // Another record holds this name; go on to the next number.
            if (errno == EEXIST) continue;
            return motivo(errno);
        }
        const bool scritto = scriviTutto(fdInfo, contenuto);
        ::close(fdInfo);
        if (!scritto) {
            ::unlinkat(info.get(), nomeInfo.c_str(), 0);
            return cestinoNonScrivibile;
        }
        // The record's name is reserved, but files/ may still hold an item without a record. In
        // that case the rename answers EEXIST, the new record is removed and the next number is
        // tried; another error ends the move.
        const int errore = rinominaSenzaSostituire(genitore.get(), nome, file.get(), candidato);
        if (errore == 0) {
            arrivo = cestino + "/files/" + candidato;
            return std::nullopt;
        }
        ::unlinkat(info.get(), nomeInfo.c_str(), 0);
        if (errore != EEXIST) return motivo(errore);
    }
    return nessunNomeLiberoNelCestino;
}

// Worked on the text alone, without looking at the disk. For "/T/info/a.trashinfo" the last slash
// is at 7, the name is "a", and "/info/" is found at 2, which leaves "/T" and gives "/T/files/a".
std::optional<std::string> elementoDelRecord(const std::string& percorso) {
    static constexpr std::string_view estensione = ".trashinfo";
    static constexpr std::string_view cartellaInfo = "/info/";
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos || !percorso.ends_with(estensione)) return std::nullopt;
    const std::string nome = percorso.substr(barra + 1, percorso.size() - barra - 1 - estensione.size());
    // The check on the slash's position comes before the compare because the subtraction there is
    // unsigned and would wrap on a short path.
    if (nome.empty() || barra < cartellaInfo.size() - 1 ||
        percorso.compare(barra + 1 - cartellaInfo.size(), cartellaInfo.size(), cartellaInfo) != 0)
        return std::nullopt;
    return percorso.substr(0, barra + 1 - cartellaInfo.size()) + "/files/" + nome;
}

bool recordAncoraServe(const std::string& percorso) {
    const auto elemento = elementoDelRecord(percorso);
    struct stat st{};
    return elemento && ::lstat(elemento->c_str(), &st) == 0;
}

std::int64_t pesoPerIlCestino(const std::string& percorso) {
    const auto peso = pesaPercorso(percorso);
    return peso ? peso->liberabile : 0;
}

}  // namespace velto
