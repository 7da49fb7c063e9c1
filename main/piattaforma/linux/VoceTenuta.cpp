/*
 * Keeps one directory entry open by descriptor, together with its folder and name, so that
 * reading, hashing and moving act on the inode found by apri and not on whatever the name has come
 * to mean since. Reads reopen that inode and compare it with the held one. A move compares before
 * and after each rename, because a rename works on names. Across file systems the move becomes a
 * copy followed by the removal of the source.
 */
#include "piattaforma/VoceTenuta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "piattaforma/linux/VoceInCartella.h"

namespace velto {

namespace {

std::optional<IdentitaFile> identitaDelNome(int cartella, const std::string& nome) {
    const Descrittore voce(::openat(cartella, nome.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    return identitaDelDescrittore(voce.get());
}

// Two missing identities do not match, so a pair of failed lookups can't pass for the same file.
// Only device and inode count: a file rewritten in place still matches.
bool stessoInode(const std::optional<IdentitaFile>& a, const std::optional<IdentitaFile>& b) {
    return a && b && a->dispositivo == b->dispositivo && a->inode == b->inode;
}

std::string esadecimale(const std::array<unsigned char, 32>& byte) {
    std::string r;
    r.reserve(64);
    for (const unsigned char b : byte) {
        // Two digits and the terminating zero: byte 10 becomes "0a", so 32 bytes give 64
        // characters.
        char due[3];
        std::snprintf(due, sizeof due, "%02x", b);
        r += due;
    }
    return r;
}

}  // namespace

std::optional<VoceTenuta> VoceTenuta::apri(const std::string& percorso, int& errore) {
    // Cleared first, so that a failure which sets no errno is reported as EINVAL and not as some
    // earlier error.
    errno = 0;
    auto voce = apriVoceInCartella(percorso);
    if (!voce) {
        errore = errno ? errno : EINVAL;
        return std::nullopt;
    }
    VoceTenuta t;
    t.voce_ = Descrittore(::openat(voce->cartella.get(), voce->nome.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!t.voce_.valido()) {
        errore = errno;
        return std::nullopt;
    }
    t.cartella_ = std::move(voce->cartella);
    t.nome_ = std::move(voce->nome);
    t.percorso_ = percorso;
    errore = 0;
    return t;
}

std::optional<IdentitaFile> VoceTenuta::identita() const { return identitaDelDescrittore(voce_.get()); }

std::optional<StatoElemento> VoceTenuta::stato() const {
    struct stat st {};
    // The empty name with AT_EMPTY_PATH asks about the held descriptor itself; when that is a
    // symbolic link, the answer describes the link.
    if (::fstatat(voce_.get(), "", &st, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return StatoElemento{static_cast<std::uint32_t>(st.st_mode & 07777), st.st_uid, st.st_gid, S_ISLNK(st.st_mode),
                         S_ISREG(st.st_mode)};
}

Descrittore VoceTenuta::perLeggere() const {
    const auto stato = this->stato();
    // An O_PATH descriptor can't be read from, so the inode has to be opened again. Anything but a
    // regular file is refused before that.
    if (!stato || !stato->fileNormale) return {};
    // The held inode itself, through its descriptor's own entry: no name is
    // looked up again. Without /proc, the name, taken only when it still holds it.
    Descrittore letto(::open(("/proc/self/fd/" + std::to_string(voce_.get())).c_str(),
                             O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    // O_NOFOLLOW belongs only to this route: the /proc entry is itself a link that has to be
    // followed.
    if (!letto.valido())
        letto = Descrittore(::openat(cartella_.get(), nome_.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!stessoInode(identitaDelDescrittore(letto.get()), identita())) return {};
    return letto;
}

std::string VoceTenuta::sha256() const {
    const Descrittore letto = perLeggere();
    // An empty string means that nothing could be hashed; callers must not compare it as a digest.
    if (!letto.valido()) return {};
    const auto impronta = improntaDelDescrittore(letto.get());
    return impronta ? esadecimale(*impronta) : std::string();
}

bool VoceTenuta::alSuoPosto(const IdentitaFile& attesa) const {
    const auto ora = identitaDelNome(cartella_.get(), nome_);
    return stessoInode(ora, identita()) && stessoFile(ora, attesa);
}

// The result starts with 0 or an errno value. ESTALE comes with true when the entry is not the
// expected one, and with a path when the file could not be put back under its old name and stays
// there.
SpostamentoTenuto VoceTenuta::spostaIn(const std::string& destinazione, const IdentitaFile& attesa,
                                        const PassoSpostamento& passo) {
    errno = 0;
    auto a = apriVoceInCartella(destinazione);
    if (!a) return {errno ? errno : EINVAL};
    // Another file in its place by now, or its bytes changed: nothing moves.
    if (!alSuoPosto(attesa)) return {ESTALE, true};
    // RENAME_NOREPLACE makes an occupied destination fail with EEXIST instead of being
    // overwritten.
    if (::renameat2(cartella_.get(), nome_.c_str(), a->cartella.get(), a->nome.c_str(), RENAME_NOREPLACE) == 0) {
        // Between the look and the rename the name may have been given to
        // another file: only this very entry, with the bytes judged, may stay.
        if (stessoFileSpostato(attesa, identitaDelNome(a->cartella.get(), a->nome).value_or(IdentitaFile{}))) return {0};
        if (::renameat2(a->cartella.get(), a->nome.c_str(), cartella_.get(), nome_.c_str(), RENAME_NOREPLACE) == 0)
            return {ESTALE, true};
        return {ESTALE, true, destinazione};
    }
    // EXDEV means that a rename can't cross to the destination's file system. Only this error
    // leads on to the copy.
    if (errno != EXDEV) return {errno};
    const auto stato = this->stato();
    if (!stato || !stato->fileNormale) return {EXDEV};
    const Descrittore letto = perLeggere();
    struct stat st {};
    if (!letto.valido() || ::fstat(letto.get(), &st) != 0) return {errno ? errno : EACCES};
    if (const int errore = copiaNellaCartella(letto.get(), st, *a, passo); errore != 0) return {errore};
    // The copy stands; the name goes only while it still holds this entry:
    // set aside under a name of the move's own, looked at there, then removed.
    const auto togliCopia = [&] { ::unlinkat(a->cartella.get(), a->nome.c_str(), 0); };
    const std::string accanto = nomeDiPassaggio(nome_);
    if (::renameat2(cartella_.get(), nome_.c_str(), cartella_.get(), accanto.c_str(), RENAME_NOREPLACE) != 0) {
        // Saved before togliCopia, whose unlinkat may change errno.
        const int errore = errno;
        togliCopia();
        return {errore};
    }
    if (!stessoFileSpostato(attesa, identitaDelNome(cartella_.get(), accanto).value_or(IdentitaFile{}))) {
        togliCopia();
        if (::renameat2(cartella_.get(), accanto.c_str(), cartella_.get(), nome_.c_str(), RENAME_NOREPLACE) == 0)
            return {ESTALE, true};
        // For "/a/b.txt" the slash is at 2 and the first 3 characters, "/a/", are kept. Without a
        // slash npos + 1 wraps to 0 and the prefix is empty.
        const auto barra = percorso_.find_last_of('/');
        return {ESTALE, true, percorso_.substr(0, barra + 1) + accanto};
    }
    if (::unlinkat(cartella_.get(), accanto.c_str(), 0) != 0) {
        const int errore = errno;
        ::renameat2(cartella_.get(), accanto.c_str(), cartella_.get(), nome_.c_str(), RENAME_NOREPLACE);
        togliCopia();
        return {errore};
    }
    return {0};
}

}  // namespace velto
