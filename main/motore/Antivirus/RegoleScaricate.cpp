/*
 * Brings the downloaded rules to a process in one of two forms. As text, they are read from disk
 * and accepted only when their SHA-256 is the one the updater recorded, then compiled. As a
 * compiled set, they are written to a descriptor by scriviInsieme and loaded by a child from the
 * descriptor its parent gave, once the seal holds and the hash equals the one in a second sealed
 * descriptor. A check that fails on either path yields nothing rather than part of the rules.
 */
#include "motore/Antivirus/RegoleScaricate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/ImprontaSha256.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Pulizia/Registro.h"
#include "piattaforma/InsiemeInMemoria.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

// A rule file larger than this is not read.
constexpr std::size_t massimoByteRegole = std::size_t{1} << 30;

// The hash is computed on the very bytes returned, so a caller compiles what was checked even if
// the file changes afterwards.
std::optional<std::string> testoRegistrato() {
    const auto registrata = RegoleAggiornate::leggiStato().sha256Elastic;
    if (!registrata) return std::nullopt;
    auto byte = leggiFileRegolare(RegoleAggiornate::fileElastic().string(), massimoByteRegole, Collegamenti::segui);
    if (!byte || sha256Esadecimale(*byte) != *registrata) return std::nullopt;
    return byte;
}

// A write may take only part of the bytes: if 4 of 10 go out, the loop goes on with 6 at `da` + 4.
// Zero counts as failure, or the loop might never end.
bool scriviTutto(int fd, std::string_view byte, off_t da) {
    while (!byte.empty()) {
        const ssize_t n = ::pwrite(fd, byte.data(), byte.size(), da);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        byte.remove_prefix(static_cast<std::size_t>(n));
        da += n;
    }
    return true;
}

}  // namespace

// Reads and hashes the whole file to answer. Unlike testoScaricato, it still gives the path of a
// text that was given up or is not UTF-8.
std::optional<fs::path> percorsoRegoleScaricate() {
    if (!testoRegistrato()) return std::nullopt;
    return RegoleAggiornate::fileElastic();
}

std::optional<std::string> testoScaricato() {
    auto testo = testoRegistrato();
    if (!testo || !eUtf8Valido(*testo)) return std::nullopt;
    // Given up, it is compiled nowhere until a new download: every process
    // that tried would spend the same minutes, or end the same way.
    if (RegoleLente::testoLasciato(sha256Esadecimale(*testo))) return std::nullopt;
    return testo;
}

// Goes by the updater's recorded hash alone, without reading the download.
bool scaricateLasciate() {
    const auto registrata = RegoleAggiornate::leggiStato().sha256Elastic;
    return registrata && RegoleLente::testoLasciato(*registrata);
}

std::unique_ptr<RegoleYara> compilaScaricate(const std::string& testo) {
    const auto compilatore = nuovoCompilatoreYara();
    if (!compilatore || !compilatore->aggiungi(testo, spazioScaricate)) return nullptr;
    return compilatore->regole();
}

// A rule named like an installed one is set aside, not counted as used: a, b and c with b
// installed give 2 used and b left out.
ContoScaricate contaScaricate(const RegoleYara& scaricate, const std::set<std::string>& installate) {
    ContoScaricate c;
    for (RegolaYara& r : scaricate.regolePubbliche()) {
        if (installate.contains(r.nome)) c.lasciate.insert(std::move(r.nome));
        else ++c.usate;
    }
    return c;
}

bool scaricateDalGenitoreDate() { return insiemeSigillato(descrittoreInsiemeDelGenitore); }

std::optional<std::string> improntaDalGenitore() {
    const int fd = descrittoreImprontaDelGenitore;
    // The content is checked before the flag is set: if the parent gave nothing, this number may
    // belong to some other file of the process.
    auto testo = contenutoSigillato(fd, 64);
    if (!testo) return std::nullopt;
    // No program this child starts gets it.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const bool esadecimale = testo->size() == 64 && std::all_of(testo->begin(), testo->end(), [](char c) {
                                 return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                             });
    if (!esadecimale) return std::nullopt;
    return testo;
}

// Without a `lente` list the names come from the record kept for this set; an empty list is
// different, and switches nothing off.
std::unique_ptr<RegoleYara> scaricateDalGenitore(const std::optional<std::vector<std::string>>& lente) {
    const int fd = descrittoreInsiemeDelGenitore;
    if (!insiemeSigillato(fd)) return nullptr;
    // No program this child starts gets it.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const auto byte = byteDellInsieme(fd);
    if (!byte) return nullptr;
    // Sealed, the bytes hashed are the bytes the loader would read.
    const auto attesa = improntaDalGenitore();
    // A hash that cannot be computed is an empty optional, which differs from the expected one and
    // is refused the same way.
    if (!attesa || improntaInsieme(fd) != *attesa) {
        scriviNelRegistroAntivirus(rigaInsiemeEstraneo);
        return nullptr;
    }
    // The library asks for its relocations a few bytes at a time: the set is
    // read in large blocks and handed out from the block.
    constexpr std::size_t blocco = std::size_t{1} << 20;
    std::vector<char> tampone(blocco);
    std::uint64_t letti = 0, inizioTampone = 0;
    std::size_t nelTampone = 0;
    bool fallita = false;
    // A request may straddle two blocks: 8 bytes asked at 1048572 take the last 4 of the first
    // block, then a refill at 1048576 gives the other 4.
    auto regole = caricaRegoleYara([&](void* dove, std::size_t quanti) -> std::size_t {
        std::size_t dati = 0;
        while (dati < quanti && letti < *byte) {
            if (letti >= inizioTampone + nelTampone) {
                inizioTampone = letti;
                const auto voluti = static_cast<std::size_t>(std::min<std::uint64_t>(blocco, *byte - letti));
                ssize_t n;
                // pread leaves the file position alone, which matters because processes that
                // inherit the same open file share it.
                while ((n = ::pread(fd, tampone.data(), voluti, static_cast<off_t>(letti))) < 0 && errno == EINTR) {
                }
                // An early end of file is not marked as a failure here; the comparison of `letti`
                // with the full length after loading refuses it.
                if (n <= 0) {
                    fallita = n < 0;
                    break;
                }
                nelTampone = static_cast<std::size_t>(n);
            }
            const std::size_t da = static_cast<std::size_t>(letti - inizioTampone);
            const std::size_t qui = std::min(quanti - dati, nelTampone - da);
            std::memcpy(static_cast<char*>(dove) + dati, tampone.data() + da, qui);
            dati += qui;
            letti += qui;
        }
        return dati;
    });
    // The library's format ends exactly where the set does.
    if (!regole || fallita || letti != *byte) return nullptr;
    // Checked against the bytes just hashed, a record of another set names nothing here.
    regole->spegni(lente ? *lente : RegoleLente::di(*attesa));
    return regole;
}

std::optional<InsiemeScritto> scriviInsieme(int descrittore, const RegoleYara& regole) {
    const auto byte = regole.inByte();
    // Emptied first, since a longer earlier content would leave its tail behind the new set and
    // the length would no longer match.
    if (!byte || ::ftruncate(descrittore, 0) != 0 || !scriviTutto(descrittore, *byte, 0)) return std::nullopt;
    return InsiemeScritto{sha256Esadecimale(*byte), byte->size()};
}

// Reads from offset 0 whatever the descriptor's position, a block at a time, so a large set is
// never held whole in memory. An empty digest counts as a failure.
std::optional<std::string> improntaInsieme(int descrittore) {
    ImprontaSha256 digest;
    char blocco[1 << 16];
    for (off_t da = 0;;) {
        const ssize_t n = ::pread(descrittore, blocco, sizeof blocco, da);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        digest.aggiungi({blocco, static_cast<std::size_t>(n)});
        da += n;
    }
    std::string e = digest.esadecimale();
    if (e.empty()) return std::nullopt;
    return e;
}

}  // namespace velto
