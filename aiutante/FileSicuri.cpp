/*
 * Does file work on absolute paths taken below a configured root: measuring, examining, deleting,
 * moving, changing owner, reading, writing and fingerprinting. `componenti` splits the path,
 * `raggiungiCartella` opens the folder step by step without following links, and the work then
 * uses that descriptor and the last name. Whole trees go through `discendi`, with a small visitor
 * for each task. Failures come out as ErroreAiutante, except from the size functions, which give
 * -1 or a partial total.
 */
#include "aiutante/FileSicuri.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <openssl/evp.h>

#include <memory>

#include "aiutante/DiscesaAlbero.h"
#include "piattaforma/ImprontaAlbero.h"
#include "piattaforma/Orologio.h"

namespace velto {
namespace {

using T = ErroreAiutante::Tipo;
// O_NOFOLLOW and O_DIRECTORY make the open fail on a link or a plain file instead of going through
// it.
constexpr int aperturaCartella = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// Space taken on disk: st_blocks counts units of 512 bytes whatever the file system's block size,
// so 8 blocks are 4096 bytes and a sparse file weighs less than its length.
std::int64_t allocati(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

class Peso final : public VisitaAlbero {
public:
    bool tollerante() const override { return true; }
    void foglia(int, const std::string&, const struct stat& st) override { totale += allocati(st); }
    void dentro(const struct stat& st) override { totale += allocati(st); }
    std::int64_t totale = 0;
};

class Ispezione final : public VisitaAlbero {
public:
    void foglia(int, const std::string&, const struct stat& st) override {
        if (S_ISDIR(st.st_mode)) esame.altroDisco = true;   // a folder not entered: another disk or mount
        else if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) esame.speciali = true;
    }
    EsameVoce esame;
};

// The root of a mount, as the kernel marks it (a bind mount of the same disk too).
bool radiceDiMontaggio(int cartella, const std::string& nome) {
    struct statx sx {};
    if (statx(cartella, nome.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) != 0) return false;
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Deletes leaves as the walk meets them and each folder in `fuori`, once its entries are gone. It
// stops with an exception at a folder the walk did not enter, and what was deleted before stays
// deleted. `liberati` adds up the leaves, not the folders' own blocks.
class Cancellazione final : public VisitaAlbero {
public:
    void foglia(int cartella, const std::string& nome, const struct stat& st) override {
        if (S_ISDIR(st.st_mode)) throw ErroreAiutante(T::altroDisco, nome);
        if (unlinkat(cartella, nome.c_str(), 0) != 0) throw ErroreAiutante(T::sistema, nome, errno);
        liberati += allocati(st);
    }
    void fuori(int cartella, const std::string& nome, const struct stat&) override {
        if (unlinkat(cartella, nome.c_str(), AT_REMOVEDIR) != 0) throw ErroreAiutante(T::sistema, nome, errno);
    }
    std::int64_t liberati = 0;
};

class UltimaModifica final : public VisitaAlbero {
public:
    void foglia(int, const std::string&, const struct stat& st) override { tieni(st); }
    void dentro(const struct stat& st) override { tieni(st); }
    long long piuRecente = 0;
    bool trovata = false;

private:
    void tieni(const struct stat& st) {
        const long long t = st.st_mtim.tv_sec;
        // `trovata` lets the first entry set the value, so a tree whose times are all before 1970
        // gives a negative time and not 0.
        if (!trovata || t > piuRecente) piuRecente = t;
        trovata = true;
    }
};

class Cessione final : public VisitaAlbero {
public:
    Cessione(uid_t u, gid_t g) : utente(u), gruppo(g) {}
    // A folder handed over as a leaf is one the walk did not enter: the root of
    // another file system or mount. It is not the user's to receive.
    void foglia(int cartella, const std::string& nome, const struct stat& st) override {
        if (!S_ISDIR(st.st_mode)) cedi(cartella, nome);
    }
    // A folder changes owner after its contents, so the new owner gains no owner's rights over it
    // while the walk is still inside.
    void fuori(int cartella, const std::string& nome, const struct stat&) override { cedi(cartella, nome); }

private:
    void cedi(int cartella, const std::string& nome) const {
        if (fchownat(cartella, nome.c_str(), utente, gruppo, AT_SYMLINK_NOFOLLOW) != 0)
            throw ErroreAiutante(T::sistema, nome, errno);
    }
    uid_t utente;
    gid_t gruppo;
};

// Opens a regular file of a folder for reading: never a link, never blocking
// on a FIFO, refused when it is not a plain file.
Descrittore apriFileRegolare(int cartella, const std::string& nome, struct stat& st) {
    Descrittore fd(openat(cartella, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valido()) throw ErroreAiutante(T::sistema, nome, errno);
    // Read from the open descriptor, so the callers check the type, owner, size or identity of the
    // file they will read, whatever the name leads to later.
    if (fstat(fd.get(), &st) != 0) throw ErroreAiutante(T::sistema, nome, errno);
    return fd;
}

std::string leggiTutto(int fd, const std::string& nome, std::size_t quanti) {
    std::string byte(quanti, '\0');
    std::size_t letti = 0;
    while (letti < quanti) {
        const ssize_t n = read(fd, byte.data() + letti, quanti - letti);
        if (n < 0 && errno == EINTR) continue;
        // End of file before `quanti` bytes means the file shrank after its size was taken:
        // reported as EIO, not returned short. Bytes added since then are not read.
        if (n <= 0) throw ErroreAiutante(T::sistema, nome, n < 0 ? errno : EIO);
        letti += static_cast<std::size_t>(n);
    }
    return byte;
}

}  // namespace

// "/a/b/c" gives "/a/b" and "c"; "/a" gives "/" and "a". `componenti` throws on a path without
// parts, so `back()` has one to return.
std::pair<std::string, std::string> genitoreENome(const std::string& percorso) {
    const auto parti = FileSicuri::componenti(percorso);
    std::string genitore;
    for (std::size_t i = 0; i + 1 < parti.size(); ++i) genitore += "/" + parti[i];
    return {genitore.empty() ? "/" : genitore, parti.back()};
}

FileSicuri::FileSicuri(std::string radice) : radice_(std::move(radice)) {}

// Splits an absolute path, skipping empty parts: "/a//b/" gives "a" and "b". A ".." is refused
// because it would climb back up the path, and a null byte because c_str() would end the name
// there. "/" alone has no parts and is refused too.
std::vector<std::string> FileSicuri::componenti(const std::string& percorso) {
    if (percorso.empty() || percorso.front() != '/') throw ErroreAiutante(T::percorsoNonValido, percorso);
    std::vector<std::string> parti;
    std::size_t inizio = 0;
    while (inizio <= percorso.size()) {
        const std::size_t fine = std::min(percorso.find('/', inizio), percorso.size());
        if (fine > inizio) parti.push_back(percorso.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    const bool puntini = std::any_of(parti.begin(), parti.end(), [](const std::string& p) {
        return p == "." || p == ".." || p.find('\0') != std::string::npos;
    });
    if (parti.empty() || puntini) throw ErroreAiutante(T::percorsoNonValido, percorso);
    return parti;
}

// Opens each component from the descriptor of the one before, so a link at any step below the root
// makes it fail; O_NOFOLLOW on a single open of the whole path would check the last component
// alone. The device returned with the folder is what tree walks and moves are held to.
CartellaRaggiunta FileSicuri::raggiungiCartella(const std::string& cartella) const {
    // The root itself is trusted: the one open that may follow a link.
    Descrittore fd(open(radice_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valido()) throw ErroreAiutante(T::sistema, radice_, errno);
    const auto parti = cartella == "/" ? std::vector<std::string>{} : componenti(cartella);
    for (const auto& parte : parti) {
        Descrittore prossimo(openat(fd.get(), parte.c_str(), aperturaCartella));
        // Saved before the assignment, since closing the previous folder may change errno.
        const int errore = errno;
        fd = std::move(prossimo);
        if (!fd.valido()) {
            // A link fails with one of these two; a plain file in the middle of the path gives
            // ENOTDIR as well and is reported the same way.
            if (errore == ENOTDIR || errore == ELOOP) throw ErroreAiutante(T::collegamento, cartella);
            throw ErroreAiutante(T::sistema, cartella, errore);
        }
    }
    struct stat st {};
    if (fstat(fd.get(), &st) != 0) throw ErroreAiutante(T::sistema, cartella, errno);
    return {std::move(fd), st.st_dev};
}

std::pair<CartellaRaggiunta, std::string> FileSicuri::raggiungiGenitore(const std::string& percorso) const {
    auto [genitore, nome] = genitoreENome(percorso);
    return {raggiungiCartella(genitore), nome};
}

// Returns -1 when the path cannot be reached or examined, which keeps a missing entry apart from
// one that takes 0 bytes: the tolerant walk alone would give 0 for both.
std::int64_t FileSicuri::peso(const std::string& percorso) const noexcept {
    try {
        auto [genitore, nome] = raggiungiGenitore(percorso);
        struct stat st {};
        if (fstatat(genitore.descrittore.get(), nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
        return pesoAlbero(genitore.descrittore.get(), nome, genitore.dispositivo);
    } catch (...) {
        return -1;
    }
}

// Removes the entries and keeps the folder. The first failure throws, with the entries before it
// already gone.
std::int64_t FileSicuri::svuota(const std::string& cartella) const {
    const auto c = raggiungiCartella(cartella);
    std::int64_t liberati = 0;
    for (const auto& voce : voci(c.descrittore.get()))
        liberati += cancellaAlbero(c.descrittore.get(), voce, c.dispositivo);
    return liberati;
}

std::int64_t FileSicuri::rimuovi(const std::string& percorso, OpzioniRimozione opzioni) const {
    auto [genitore, nome] = raggiungiGenitore(percorso);
    const int fd = genitore.descrittore.get();
    if (opzioni.soloFile) {
        struct stat st {};
        if (fstatat(fd, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) throw ErroreAiutante(T::sistema, percorso, errno);
        if (S_ISDIR(st.st_mode)) throw ErroreAiutante(T::nonPermesso, percorso + " (è una cartella)");
    }
    // A tree is as old as its newest entry, folders included. With `adesso` 1000000 and
    // `etaMinima` 604800 the bound is 395200: a newest time of 395200 passes, 395201 throws
    // `recente`. The walk ends before anything is deleted.
    if (!opzioni.ancheRecenti) {
        const long long recente = modificaPiuRecente(fd, nome, genitore.dispositivo);
        const auto adesso = std::chrono::duration_cast<std::chrono::seconds>(
                                orologio().adesso().time_since_epoch()).count();
        if (adesso - opzioni.etaMinima < recente) throw ErroreAiutante(T::recente, percorso);
    }
    return cancellaAlbero(fd, nome, genitore.dispositivo);
}

EsameVoce FileSicuri::esamina(const std::string& percorso) const {
    auto [genitore, nome] = raggiungiGenitore(percorso);
    const int fd = genitore.descrittore.get();
    struct stat st {};
    if (fstatat(fd, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) throw ErroreAiutante(T::sistema, percorso, errno);
    Ispezione visita;
    EsameVoce& e = visita.esame;
    // The kernel's mark finds a bind mount of the same disk, and the device number still tells
    // another disk where the mark is not available. A mount point is reported without looking
    // inside.
    e.puntoDiMontaggio = radiceDiMontaggio(fd, nome) || (S_ISDIR(st.st_mode) && st.st_dev != genitore.dispositivo);
    if (S_ISREG(st.st_mode)) {
        e.tipo = EsameVoce::Tipo::file;
    } else if (S_ISDIR(st.st_mode)) {
        e.tipo = EsameVoce::Tipo::cartella;
        if (!e.puntoDiMontaggio) discendi(fd, nome, genitore.dispositivo, visita, descrittoriPerDiscesa);
    } else {
        // A link is neither file nor folder here but does not count as special; a FIFO, a socket
        // or a device does.
        e.speciali = !S_ISLNK(st.st_mode);
    }
    return e;
}

void FileSicuri::sposta(const std::string& percorso, const std::string& cartellaDestinazione,
                        const std::string& nuovoNome) const {
    auto [genitore, nome] = raggiungiGenitore(percorso);
    const auto destinazione = raggiungiCartella(cartellaDestinazione);
    if (genitore.dispositivo != destinazione.dispositivo) throw ErroreAiutante(T::altroDisco, percorso);
    // RENAME_NOREPLACE makes the kernel refuse a taken name in the same step as the move; a check
    // beforehand would leave a gap in which the name could be taken.
    if (renameat2(genitore.descrittore.get(), nome.c_str(), destinazione.descrittore.get(), nuovoNome.c_str(),
                  RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) throw ErroreAiutante(T::occupato, cartellaDestinazione + "/" + nuovoNome);
        throw ErroreAiutante(T::sistema, percorso, errno);
    }
}

Consegnato FileSicuri::consegna(const std::string& percorso, const std::string& cartellaDestinazione, uid_t utente,
                                gid_t gruppo) const {
    auto [genitore, nome] = raggiungiGenitore(percorso);
    const auto destinazione = raggiungiCartella(cartellaDestinazione);
    if (genitore.dispositivo != destinazione.dispositivo) throw ErroreAiutante(T::altroDisco, percorso);
    Consegnato c;
    c.byte = pesoAlbero(genitore.descrittore.get(), nome, genitore.dispositivo);
    // Goes on to another name only when the last was taken: "x", then "x 2", up to "x 50". If that
    // is taken too it throws EEXIST and nothing has moved.
    for (int n = 1;; ++n) {
        c.nome = n == 1 ? nome : nome + " " + std::to_string(n);
        if (renameat2(genitore.descrittore.get(), nome.c_str(), destinazione.descrittore.get(), c.nome.c_str(),
                      RENAME_NOREPLACE) == 0)
            break;
        if (errno != EEXIST) throw ErroreAiutante(T::sistema, percorso, errno);
        if (n >= 50) throw ErroreAiutante(T::sistema, percorso, EEXIST);
    }
    // Comes after the move, so an exception from here means the tree is already in the
    // destination, under `c.nome`.
    cediAlbero(destinazione.descrittore.get(), c.nome, destinazione.dispositivo, utente, gruppo);
    return c;
}

bool FileSicuri::creaCartella(const std::string& cartella, const std::string& nome, unsigned modo) const {
    const auto c = raggiungiCartella(cartella);
    if (mkdirat(c.descrittore.get(), nome.c_str(), modo) != 0) {
        if (errno == EEXIST) return false;
        throw ErroreAiutante(T::sistema, nome, errno);
    }
    // The umask must not decide the mode of a folder that guards others' files.
    Descrittore nuova(openat(c.descrittore.get(), nome.c_str(), aperturaCartella));
    if (!nuova.valido() || fchmod(nuova.get(), modo) != 0) throw ErroreAiutante(T::sistema, nome, errno);
    return true;
}

void FileSicuri::scriviFile(const std::string& cartella, const std::string& nome, const std::string& contenuto) const {
    const auto c = raggiungiCartella(cartella);
    // O_EXCL creates the file or fails, so an existing file or link of that name is not written
    // through.
    Descrittore fd(openat(c.descrittore.get(), nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600));
    if (!fd.valido()) throw ErroreAiutante(T::sistema, nome, errno);
    const ssize_t scritti = write(fd.get(), contenuto.data(), contenuto.size());
    // A short write counts as a failure too, reported as EIO because errno says nothing of it.
    if (scritti < 0 || static_cast<std::size_t>(scritti) != contenuto.size())
        throw ErroreAiutante(T::sistema, nome, scritti < 0 ? errno : EIO);
}

std::string FileSicuri::leggiFilePiccolo(const std::string& cartella, const std::string& nome, uid_t proprietario,
                                         std::size_t massimoByte) const {
    const auto c = raggiungiCartella(cartella);
    struct stat st {};
    Descrittore fd = apriFileRegolare(c.descrittore.get(), nome, st);
    // The size limit is checked before `leggiTutto` allocates a buffer of that size.
    if (st.st_uid != proprietario || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::size_t>(st.st_size) > massimoByte)
        throw ErroreAiutante(T::nonPermesso, nome);
    return leggiTutto(fd.get(), nome, static_cast<std::size_t>(st.st_size));
}

std::string FileSicuri::leggiFile(const std::string& cartella, const std::string& nome, std::size_t massimoByte) const {
    const auto c = raggiungiCartella(cartella);
    struct stat st {};
    Descrittore fd = apriFileRegolare(c.descrittore.get(), nome, st);
    if (!S_ISREG(st.st_mode) || st.st_size < 0 || static_cast<std::size_t>(st.st_size) > massimoByte)
        throw ErroreAiutante(T::nonPermesso, nome);
    return leggiTutto(fd.get(), nome, static_cast<std::size_t>(st.st_size));
}

// Owner, group and mode, plus a fingerprint of the contents: from `improntaDellAlbero` for a
// folder, SHA-256 in hexadecimal for a regular file. For a link or a special file it fills in no
// fingerprint.
Ritratto FileSicuri::ritratto(const std::string& percorso) const {
    auto [genitore, nome] = raggiungiGenitore(percorso);
    struct stat st {};
    if (fstatat(genitore.descrittore.get(), nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        throw ErroreAiutante(T::sistema, percorso, errno);
    Ritratto r{st.st_uid, st.st_gid, st.st_mode, {}};
    if (S_ISDIR(st.st_mode)) {
        Descrittore cartella(openat(genitore.descrittore.get(), nome.c_str(), aperturaCartella));
        struct stat aperta {};
        if (!cartella.valido() || fstat(cartella.get(), &aperta) != 0 || aperta.st_ino != st.st_ino ||
            aperta.st_dev != st.st_dev)
            throw ErroreAiutante(T::cambiatoAMeta, percorso);
        const auto albero = improntaDellAlbero(cartella.get());
        if (!albero) throw ErroreAiutante(T::sistema, percorso, EIO);
        r.impronta = *albero;
        return r;
    }
    if (!S_ISREG(st.st_mode)) return r;
    struct stat aperto {};
    Descrittore fd = apriFileRegolare(genitore.descrittore.get(), nome, aperto);
    // Without this the owner and mode could belong to one file and the fingerprint to another put
    // in its place.
    if (aperto.st_ino != st.st_ino || aperto.st_dev != st.st_dev) throw ErroreAiutante(T::cambiatoAMeta, percorso);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> h(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!h || EVP_DigestInit_ex(h.get(), EVP_sha256(), nullptr) != 1) throw ErroreAiutante(T::sistema, percorso, ENOMEM);
    std::string pezzo(1 << 16, '\0');
    for (;;) {
        const ssize_t n = read(fd.get(), pezzo.data(), pezzo.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ErroreAiutante(T::sistema, percorso, errno);
        if (n == 0) break;
        EVP_DigestUpdate(h.get(), pezzo.data(), static_cast<std::size_t>(n));
    }
    unsigned char somma[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(h.get(), somma, &lunghezza) != 1) throw ErroreAiutante(T::sistema, percorso, EIO);
    constexpr char cifre[] = "0123456789abcdef";
    for (unsigned int i = 0; i < lunghezza; ++i) {
        // High half first: byte 0xA7 becomes "a7", and the 32 bytes of SHA-256 give 64 digits.
        r.impronta.push_back(cifre[somma[i] >> 4]);
        r.impronta.push_back(cifre[somma[i] & 0xF]);
    }
    return r;
}

void FileSicuri::cedi(const std::string& cartella, const std::string& nome, uid_t utente, gid_t gruppo) const {
    const auto c = raggiungiCartella(cartella);
    if (fchownat(c.descrittore.get(), nome.c_str(), utente, gruppo, AT_SYMLINK_NOFOLLOW) != 0)
        throw ErroreAiutante(T::sistema, nome, errno);
}

std::vector<std::string> FileSicuri::voci(int cartella) {
    // Close-on-exec as well: a tool started by another call must not inherit it.
    const int copia = fcntl(cartella, F_DUPFD_CLOEXEC, 0);
    // closedir closes the descriptor behind the stream, so the stream gets the copy and the
    // caller's stays open.
    DIR* d = copia >= 0 ? fdopendir(copia) : nullptr;
    if (!d) {
        const int errore = errno;
        if (copia >= 0) close(copia);
        throw ErroreAiutante(T::sistema, "cartella", errore);
    }
    // The copy shares its read position with the original, so a folder already listed through it
    // would seem empty without this.
    rewinddir(d);
    std::vector<std::string> nomi;
    // readdir returns null both at the end and on an error; errno, cleared first, tells them
    // apart.
    errno = 0;
    while (const dirent* e = readdir(d)) {
        const std::string_view n(e->d_name);
        if (n != "." && n != "..") nomi.emplace_back(n);
    }
    const int errore = errno;
    closedir(d);
    if (errore != 0) throw ErroreAiutante(T::sistema, "cartella", errore);
    return nomi;
}

// Not tolerant: an entry that cannot be examined throws, so `rimuovi` does not take a tree for
// older than it is.
long long FileSicuri::modificaPiuRecente(int cartella, const std::string& nome, dev_t dispositivo) {
    UltimaModifica v;
    discendi(cartella, nome, dispositivo, v, descrittoriPerDiscesa);
    return v.piuRecente;
}

std::int64_t FileSicuri::cancellaAlbero(int cartella, const std::string& nome, dev_t dispositivo) {
    Cancellazione v;
    discendi(cartella, nome, dispositivo, v, descrittoriPerDiscesa);
    return v.liberati;
}

std::int64_t FileSicuri::pesoAlbero(int cartella, const std::string& nome, dev_t dispositivo) noexcept {
    Peso v;
    try {
        discendi(cartella, nome, dispositivo, v, descrittoriPerDiscesa);
    } catch (...) {
        // What was measured before the tree changed under the walk stands.
    }
    return v.totale;
}

// The walk starts at `nome` inside `cartella` and keeps to `dispositivo`; folders it does not
// enter keep their owner.
void FileSicuri::cediAlbero(int cartella, const std::string& nome, dev_t dispositivo, uid_t utente, gid_t gruppo) {
    Cessione v(utente, gruppo);
    discendi(cartella, nome, dispositivo, v, descrittoriPerDiscesa);
}

}  // namespace velto
