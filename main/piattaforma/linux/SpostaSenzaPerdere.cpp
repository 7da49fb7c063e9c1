/*
 * Moves a file without replacing anything at the destination. spostaSenzaPerdere first tries a
 * plain rename; if the two places are on different file systems, copiaAltroVolume has
 * copiaNellaCartella build a verified copy and only then removes the source. Paths are split into
 * an open parent folder and a bare name, and later calls work relative to that descriptor, so they
 * stay in the same folder even if its path changes meanwhile. Copies left by an interrupted run
 * carry the name given by nomeDiPassaggio, by which togliCopieInterrotte finds them.
 */
#include "piattaforma/SpostaSenzaPerdere.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/linux/VoceInCartella.h"

namespace velto {

namespace {

constexpr std::size_t bloccoByte = 1 << 20;

// Stands between the file name and the process number: for "x", process 42 uses ".x.velto-42".
// eCopiaDi and nomeDiPassaggio must agree on this form.
constexpr std::string_view segnoCopia = ".velto-";

// Whether `voce` is such a copy of `nome`, made by any process.
bool eCopiaDi(std::string_view voce, const std::string& nome) {
    const std::string inizio = "." + nome + std::string(segnoCopia);
    // At least one digit must follow the marker, so ".x.velto-" alone is not taken for a copy.
    if (!voce.starts_with(inizio) || voce.size() == inizio.size()) return false;
    for (const char c : voce.substr(inizio.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

void annuncia(const PassoSpostamento& passo, std::string_view nome) {
    if (passo) passo(nome);
}

using Contesto = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

bool copiaTutto(int da, int a) {
    // Reading starts from the beginning whatever the descriptor was used for before, since its
    // offset persists between calls.
    if (::lseek(da, 0, SEEK_SET) != 0) return false;
    std::vector<char> blocco(bloccoByte);
    for (;;) {
        const ssize_t n = ::read(da, blocco.data(), blocco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // write may accept fewer bytes than asked, so the rest of the block is offered again from
        // where it stopped.
        for (ssize_t scritti = 0; scritti < n;) {
            const ssize_t w = ::write(a, blocco.data() + scritti, static_cast<std::size_t>(n - scritti));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            scritti += w;
        }
    }
}

// Across file systems, by path: the source opened by its name without
// following a link, copied, and removed by its name once the copy stands.
int copiaAltroVolume(VoceInCartella& da, VoceInCartella& a, const PassoSpostamento& passo) {
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO; the regular-file
    // test below then turns it away.
    Descrittore sorgente(::openat(da.cartella.get(), da.nome.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    // With O_NOFOLLOW a symbolic link fails with ELOOP. It is reported as EXDEV, the same answer
    // other non-regular sources get: they are not moved across file systems.
    if (!sorgente.valido()) return errno == ELOOP ? EXDEV : errno;
    struct stat st {};
    if (::fstat(sorgente.get(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EXDEV;
    if (const int errore = copiaNellaCartella(sorgente.get(), st, a, passo); errore != 0) return errore;
    if (::unlinkat(da.cartella.get(), da.nome.c_str(), 0) != 0) {
        // The source cannot go (its folder is not ours to change): the copy
        // leaves again, so the file is in one place only, its own.
        const int errore = errno;
        ::unlinkat(a.cartella.get(), a.nome.c_str(), 0);
        return errore;
    }
    return 0;
}

}  // namespace

std::string nomeDiPassaggio(const std::string& nome) {
    return "." + nome + std::string(segnoCopia) + std::to_string(::getpid());
}

std::optional<VoceInCartella> apriVoceInCartella(const std::string& assoluto) {
    const auto barra = assoluto.find_last_of('/');
    // The path must be absolute: "/a/b" splits into folder "/a" and name "b", and "/b" into "/"
    // and "b".
    if (assoluto.empty() || assoluto[0] != '/' || barra == std::string::npos) {
        errno = EINVAL;
        return std::nullopt;
    }
    VoceInCartella v;
    v.nome = assoluto.substr(barra + 1);
    // A trailing slash leaves an empty name, and "." or ".." name a folder rather than an entry in
    // it.
    if (v.nome.empty() || v.nome == "." || v.nome == "..") {
        errno = EINVAL;
        return std::nullopt;
    }
    v.cartella = Descrittore(apriCartellaSenzaCollegamenti(barra == 0 ? "/" : assoluto.substr(0, barra)));
    if (!v.cartella.valido()) return std::nullopt;
    return v;
}

std::optional<std::array<unsigned char, 32>> improntaDelDescrittore(int fd) {
    // The digest covers the whole file, so the offset left by an earlier copy must be reset first.
    if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
    Contesto ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::vector<char> blocco(bloccoByte);
    for (;;) {
        const ssize_t n = ::read(fd, blocco.data(), blocco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), blocco.data(), static_cast<std::size_t>(n));
    }
    std::array<unsigned char, 32> fuori{};
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(ctx.get(), fuori.data(), &lunghezza) != 1) return std::nullopt;
    return fuori;
}

// A copy under a temporary name in the destination folder, flushed and
// checked, renamed into place without replacing. Until the rename the copy is
// its owner's alone (0600): a run cut short leaves no usable copy of a
// program, and the source's mode and owner come only once it is in place.
int copiaNellaCartella(int sorgente, const struct stat& st, VoceInCartella& a, const PassoSpostamento& passo) {
    const std::string temporaneo = nomeDiPassaggio(a.nome);
    // O_EXCL makes an existing file of this name an error (EEXIST) instead of overwriting it.
    Descrittore copia(::openat(a.cartella.get(), temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               S_IRUSR | S_IWUSR));
    if (!copia.valido()) return errno;
    // Removes the temporary file and hands back the error. The argument is taken by value, so an
    // errno passed in survives the unlinkat.
    const auto togliCopia = [&](int errore) {
        ::unlinkat(a.cartella.get(), temporaneo.c_str(), 0);
        return errore;
    };
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (!copiaTutto(sorgente, copia.get()) || ::fsync(copia.get()) != 0) return togliCopia(EIO);
    annuncia(passo, "copiata");
    // The copy's first descriptor is write-only, so checking it needs a second one. Source and
    // copy are both hashed in full and must match.
    Descrittore rilettura(::openat(a.cartella.get(), temporaneo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const auto prima = improntaDelDescrittore(sorgente);
    const auto dopo = rilettura.valido() ? improntaDelDescrittore(rilettura.get()) : std::nullopt;
    if (!prima || !dopo || *prima != *dopo) return togliCopia(EIO);
    // If the destination name has appeared in the meantime, this fails with EEXIST and the
    // temporary copy goes.
    if (::renameat2(a.cartella.get(), temporaneo.c_str(), a.cartella.get(), a.nome.c_str(), RENAME_NOREPLACE) != 0)
        return togliCopia(errno);
    ::fsync(a.cartella.get());
    annuncia(passo, "rinominata");
    // The owner first: a change of owner clears set-id bits that the mode then restores.
    ::fchown(copia.get(), st.st_uid, st.st_gid);   // kept when allowed; the mode stays either way
    ::fchmod(copia.get(), st.st_mode & 07777);
    return 0;
}

std::optional<StatoElemento> statoSenzaSeguire(const std::string& assoluto) {
    auto v = apriVoceInCartella(assoluto);
    struct stat st {};
    // A symbolic link is described itself, not its target, and that is how the link flag below can
    // be true.
    if (!v || ::fstatat(v->cartella.get(), v->nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    // 07777 keeps the permission, set-id and sticky bits and drops the file type, which the two
    // flags carry instead.
    return StatoElemento{static_cast<std::uint32_t>(st.st_mode & 07777), st.st_uid, st.st_gid, S_ISLNK(st.st_mode),
                         S_ISREG(st.st_mode)};
}

int spostaSenzaPerdere(const std::string& da, const std::string& a, const PassoSpostamento& passo) {
    auto sorgente = apriVoceInCartella(da);
    auto destinazione = apriVoceInCartella(a);
    if (!sorgente || !destinazione) return errno ? errno : EINVAL;
    if (::renameat2(sorgente->cartella.get(), sorgente->nome.c_str(), destinazione->cartella.get(),
                    destinazione->nome.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only a move between file systems goes on to the copy; other errors, such as EEXIST for a
    // taken name, return with both sides untouched.
    if (errno != EXDEV) return errno;
    return copiaAltroVolume(*sorgente, *destinazione, passo);
}

int togliCopieInterrotte(const std::string& assoluto) {
    auto v = apriVoceInCartella(assoluto);
    if (!v) return 0;
    // fdopendir takes over this descriptor and closedir closes it, so the listing gets its own and
    // v->cartella stays open for the removals.
    const int perElenco = ::openat(v->cartella.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* elenco = perElenco >= 0 ? ::fdopendir(perElenco) : nullptr;
    if (!elenco) {
        if (perElenco >= 0) ::close(perElenco);
        return 0;
    }
    // Names are gathered first and removed after the listing is closed, so the folder does not
    // change while it is being read.
    std::vector<std::string> copie;
    while (const dirent* voce = ::readdir(elenco))
        if (eCopiaDi(voce->d_name, v->nome)) copie.emplace_back(voce->d_name);
    ::closedir(elenco);
    int tolte = 0;
    for (const auto& nome : copie) {
        struct stat st {};
        // Only regular files are removed and counted; a folder or link that happens to bear such a
        // name stays.
        if (::fstatat(v->cartella.get(), nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ::unlinkat(v->cartella.get(), nome.c_str(), 0) == 0)
            ++tolte;
    }
    return tolte;
}

bool impostaPermessiSenzaSeguire(const std::string& assoluto, std::uint32_t modo) {
    auto v = apriVoceInCartella(assoluto);
    if (!v) return false;
    // O_PATH with O_NOFOLLOW opens a link itself instead of failing, so the fstat below can
    // recognise and refuse it.
    Descrittore fd(::openat(v->cartella.get(), v->nome.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.valido() || ::fstat(fd.get(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    // fchmod does not accept an O_PATH descriptor. Going through /proc/self/fd changes the very
    // file already opened and checked, even if its name now points elsewhere.
    const std::string viaProc = "/proc/self/fd/" + std::to_string(fd.get());
    return ::chmod(viaProc.c_str(), modo & 07777) == 0;
}

}  // namespace velto
