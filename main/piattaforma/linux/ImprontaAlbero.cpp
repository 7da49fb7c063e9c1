/*
 * Reduces everything below an open folder to one SHA-256 digest: entry types, names, permission
 * bits, file contents and link targets. improntaDellAlbero owns the running digest and passes it
 * to albero, which walks each folder in sorted order, calls itself for subfolders and sends
 * regular files through contenuto. The entry count is shared by the whole recursion, so its limit
 * holds for the tree, while depth is counted per branch. An entry that cannot be opened or read,
 * or a limit passed, gives no result instead of a digest of part of the tree. The starting
 * folder's own name and permissions do not count.
 */
#include "piattaforma/ImprontaAlbero.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "piattaforma/Descrittore.h"

namespace velto {
namespace {

using Contesto = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Every field goes in with its length first, so no two trees share a stream.
void aggiungi(EVP_MD_CTX* h, std::string_view byte) {
    const std::uint64_t n = byte.size();
    EVP_DigestUpdate(h, &n, sizeof n);
    EVP_DigestUpdate(h, byte.data(), byte.size());
}

// readdir promises no order, so the names are sorted: the same tree must feed the digest the same
// way each time.
std::optional<std::vector<std::string>> nomiOrdinati(int cartella) {
    // closedir also closes the descriptor it was given, so the listing runs on a duplicate and the
    // caller's stays open for fstatat and openat.
    const int copia = fcntl(cartella, F_DUPFD_CLOEXEC, 0);
    DIR* d = copia >= 0 ? fdopendir(copia) : nullptr;
    if (!d) {
        if (copia >= 0) close(copia);
        return std::nullopt;
    }
    // A duplicate shares its position with the original: without this, a folder already listed
    // once would look empty.
    rewinddir(d);
    std::vector<std::string> nomi;
    errno = 0;
    while (const dirent* v = readdir(d)) {
        const std::string_view n = v->d_name;
        if (n != "." && n != "..") nomi.emplace_back(n);
        // readdir returns null both at the end and on an error; only errno tells them apart, and
        // emplace_back may have changed it.
        errno = 0;
    }
    const bool letta = errno == 0;
    closedir(d);
    if (!letta) return std::nullopt;
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

// Digests the file on its own first, then adds the byte count and the sum to the tree's digest.
// The inode and device must match what albero saw, so a file swapped in between the two calls is
// refused; O_NONBLOCK keeps a pipe put there from blocking the open.
bool contenuto(EVP_MD_CTX* h, int cartella, const std::string& nome, const struct stat& visto) {
    Descrittore fd(openat(cartella, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat aperto {};
    if (!fd.valido() || fstat(fd.get(), &aperto) != 0 || !S_ISREG(aperto.st_mode) || aperto.st_ino != visto.st_ino ||
        aperto.st_dev != visto.st_dev)
        return false;
    Contesto file(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!file || EVP_DigestInit_ex(file.get(), EVP_sha256(), nullptr) != 1) return false;
    std::string pezzo(1 << 16, '\0');
    std::uint64_t letti = 0;
    for (;;) {
        const ssize_t n = read(fd.get(), pezzo.data(), pezzo.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        letti += static_cast<std::uint64_t>(n);
        EVP_DigestUpdate(file.get(), pezzo.data(), static_cast<std::size_t>(n));
    }
    unsigned char somma[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(file.get(), somma, &lunghezza) != 1) return false;
    // The bytes really read, not st_size, which may have changed meanwhile.
    EVP_DigestUpdate(h, &letti, sizeof letti);
    aggiungi(h, std::string_view(reinterpret_cast<const char*>(somma), lunghezza));
    return true;
}

bool albero(EVP_MD_CTX* h, int cartella, int profondita, std::size_t& voci) {
    if (profondita > LimitiImprontaAlbero::profonditaMassima) return false;
    const auto nomi = nomiOrdinati(cartella);
    if (!nomi) return false;
    for (const auto& nome : *nomi) {
        if (++voci > LimitiImprontaAlbero::vociMassime) return false;
        struct stat st {};
        if (fstatat(cartella, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        const char tipo = S_ISDIR(st.st_mode) ? 'd' : S_ISREG(st.st_mode) ? 'f' : S_ISLNK(st.st_mode) ? 'l' : 'o';
        aggiungi(h, std::string(1, tipo));
        aggiungi(h, nome);
        // The file type bits are left out, since the letter above already tells the type; setuid,
        // setgid and sticky stay in.
        const std::uint32_t permessi = st.st_mode & 07777;
        EVP_DigestUpdate(h, &permessi, sizeof permessi);
        if (tipo == 'f' && !contenuto(h, cartella, nome, st)) return false;
        if (tipo == 'l') {
            std::string meta(4096, '\0');
            const ssize_t n = readlinkat(cartella, nome.c_str(), meta.data(), meta.size());
            if (n < 0) return false;
            aggiungi(h, std::string_view(meta.data(), static_cast<std::size_t>(n)));
        }
        if (tipo == 'd') {
            Descrittore dentro(openat(cartella, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat aperta {};
            if (!dentro.valido() || fstat(dentro.get(), &aperta) != 0 || aperta.st_ino != st.st_ino ||
                aperta.st_dev != st.st_dev || !albero(h, dentro.get(), profondita + 1, voci))
                return false;
            // Closes the folder in the stream. Without it, a folder "a" holding file "b" and an
            // empty "a" with "b" beside it would give the same bytes.
            aggiungi(h, "fine");
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> improntaDellAlbero(int cartella) {
    Contesto h(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!h || EVP_DigestInit_ex(h.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::size_t voci = 0;
    if (!albero(h.get(), cartella, 0, voci)) return std::nullopt;
    unsigned char somma[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(h.get(), somma, &lunghezza) != 1) return std::nullopt;
    constexpr char cifre[] = "0123456789abcdef";
    // Marked as a tree's, so it is never taken for the digest of a file's bytes.
    std::string testo = "albero:";
    for (unsigned int i = 0; i < lunghezza; ++i) {
        // High half first: byte 0x3f becomes "3f".
        testo.push_back(cifre[somma[i] >> 4]);
        testo.push_back(cifre[somma[i] & 0xF]);
    }
    return testo;
}

std::optional<std::string> improntaDellaCartella(const std::string& percorso) {
    Descrittore fd(open(percorso.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valido()) return std::nullopt;
    return improntaDellAlbero(fd.get());
}

}  // namespace velto
