/*
 * Finds the code signature inside a Mach-O file and, on request, hashes the code pages against it.
 * leggiFirmaCodice (a path) and leggiFirmaDaByte (bytes in memory) wrap their source in a Lettura
 * that refuses ranges outside it, then hand it to firmaDa. That chooses a slice of a universal
 * file, firmaDelPezzo walks its load commands to the signature, leggiSuperBlob takes the code
 * directory and the certificates from it, and pagineIntegre compares the hashes. No result means
 * that no Mach-O could be read; a damaged signature is a result with firmaIllegibile set.
 */
#include "piattaforma/FirmaCodice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <openssl/evp.h>

#include "piattaforma/Descrittore.h"
#include "piattaforma/Impostazioni.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

// Sizes past which a header, a load-command area or a signature is taken as
// damaged rather than read into memory.
constexpr std::uint64_t massimoByteComandi = 16u << 20;
constexpr std::uint64_t massimoByteFirma = 64u << 20;

// Magics as they read in big-endian order. Universal headers and signature blobs are big-endian
// whatever the slice is; a thin Mach-O may be in either order, and the way its magic matches
// decides how n32 reads it.
constexpr std::uint32_t magiaUniversale = 0xcafebabe;
constexpr std::uint32_t magiaUniversale64 = 0xcafebabf;
constexpr std::uint32_t magiaMachO32 = 0xfeedface;
constexpr std::uint32_t magiaMachO64 = 0xfeedfacf;
constexpr std::uint32_t comandoFirma = 0x1d;   // LC_CODE_SIGNATURE
constexpr std::uint32_t magiaSuperBlob = 0xfade0cc0;
constexpr std::uint32_t magiaDirettorio = 0xfade0c02;
constexpr std::uint32_t magiaInvolucro = 0xfade0b01;
constexpr std::uint32_t slotDirettorio = 0;
constexpr std::uint32_t slotCms = 0x10000;
constexpr std::uint32_t versioneConTeam = 0x20200;

// The code directory's description of the code pages and their hashes.
struct Pagine {
    std::string direttorio;       // the whole blob, for the hashes inside it
    std::uint32_t inizioHash = 0;
    std::uint32_t quante = 0;
    std::uint64_t limite = 0;
    std::uint8_t dimHash = 0;
    std::uint8_t tipoHash = 0;
    std::uint8_t pagina = 0;      // log2 of the page size; 0: one page
};

constexpr std::uint64_t massimoPagineLette = 256;

// Reads `n` bytes at `inizio`; nothing when they are not all there.
using Lettura = std::function<std::optional<std::string>(std::uint64_t inizio, std::uint64_t n)>;

// Does no bounds check: the caller makes sure that i + 4 bytes exist. Going through unsigned char
// keeps a byte like 0xfe from spreading its sign over the higher bits.
std::uint32_t be32(std::string_view b, std::size_t i) {
    auto u = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + k])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

std::uint64_t be64(std::string_view b, std::size_t i) {
    return (static_cast<std::uint64_t>(be32(b, i)) << 32) | be32(b, i + 4);
}

std::uint32_t le32(std::string_view b, std::size_t i) {
    auto u = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + k])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

// A NUL-terminated text at `inizio`, which must end inside `b`.
std::optional<std::string> testoChiuso(std::string_view b, std::uint64_t inizio) {
    if (inizio >= b.size()) return std::nullopt;
    const auto fine = b.find('\0', static_cast<std::size_t>(inizio));
    if (fine == std::string_view::npos) return std::nullopt;
    return std::string(b.substr(static_cast<std::size_t>(inizio), fine - static_cast<std::size_t>(inizio)));
}

// The code directory: identifier, flags and, from version 2.2, the team.
bool leggiDirettorio(std::string_view cd, FirmaCodice& firma, Pagine& pagine) {
    if (cd.size() < 44 || be32(cd, 0) != magiaDirettorio) return false;
    pagine.direttorio = std::string(cd);
    pagine.inizioHash = be32(cd, 16);
    pagine.quante = be32(cd, 28);
    pagine.limite = be32(cd, 32);
    pagine.dimHash = static_cast<std::uint8_t>(cd[36]);
    pagine.tipoHash = static_cast<std::uint8_t>(cd[37]);
    pagine.pagina = static_cast<std::uint8_t>(cd[39]);
    const std::uint32_t versione = be32(cd, 8);
    firma.flag = be32(cd, 12);
    firma.adHoc = (firma.flag & flagFirmaAdHoc) != 0;
    auto id = testoChiuso(cd, be32(cd, 20));
    // A refused directory may already have filled pagine and some of firma; leggiSuperBlob leaves
    // firmato false unless a later entry parses, so the pages are not checked.
    if (!id) return false;
    firma.identificatore = std::move(*id);
    if (versione >= versioneConTeam && cd.size() >= 52) {
        const std::uint32_t team = be32(cd, 48);
        // Offset 0 says that there is no team, and a text that is empty or not closed leaves the
        // field unset without voiding the directory.
        if (team != 0) {
            auto t = testoChiuso(cd, team);
            if (t && !t->empty()) firma.team = std::move(*t);
        }
    }
    return true;
}

// The blob of the super blob's index entry `i`, bounded by its own length.
std::optional<std::string_view> blobDellIndice(std::string_view sb, std::uint32_t i, std::uint32_t* tipo) {
    // The index follows a 12-byte header with 8 bytes an entry, so entry 2 starts at 28. The
    // caller has checked that the whole index is there.
    const std::size_t voce = 12 + static_cast<std::size_t>(i) * 8;
    *tipo = be32(sb, voce);
    const std::uint64_t inizio = be32(sb, voce + 4);
    // The blob's own magic and length take 8 bytes, which must be there before the length is read.
    // The sums are 64-bit, so two 32-bit values from the file cannot wrap.
    if (inizio + 8 > sb.size()) return std::nullopt;
    const std::uint64_t lunghezza = be32(sb, static_cast<std::size_t>(inizio) + 4);
    if (lunghezza < 8 || inizio + lunghezza > sb.size()) return std::nullopt;
    return sb.substr(static_cast<std::size_t>(inizio), static_cast<std::size_t>(lunghezza));
}

void leggiSuperBlob(std::string_view sb, FirmaCodice& firma, Pagine& pagine) {
    if (sb.size() < 12 || be32(sb, 0) != magiaSuperBlob) {
        firma.firmaIllegibile = true;
        return;
    }
    // The area reserved in the file can be longer than the super blob, so the view is cut to the
    // declared length, but never beyond the bytes at hand.
    const std::uint64_t lunghezza = std::min<std::uint64_t>(be32(sb, 4), sb.size());
    sb = sb.substr(0, static_cast<std::size_t>(lunghezza));
    const std::uint32_t conteggio = be32(sb, 8);
    if (12 + static_cast<std::uint64_t>(conteggio) * 8 > sb.size()) {
        firma.firmaIllegibile = true;
        return;
    }
    bool direttorio = false;
    for (std::uint32_t i = 0; i < conteggio; ++i) {
        std::uint32_t tipo = 0;
        const auto blob = blobDellIndice(sb, i, &tipo);
        if (!blob) continue;
        // The first directory in slot 0 that parses is the one used; directories in other slots
        // are passed over.
        if (tipo == slotDirettorio && !direttorio) {
            direttorio = leggiDirettorio(*blob, firma, pagine);
        } else if (tipo == slotCms && be32(*blob, 0) == magiaInvolucro) {
            firma.certificati = certificatiDaCms(blob->substr(8));
        }
    }
    // The directory alone makes a file signed: an ad-hoc signature has no certificates and still
    // counts, while certificates without a directory describe nothing and are dropped.
    firma.firmato = direttorio;
    if (!direttorio) {
        firma.firmaIllegibile = true;
        firma.certificati.clear();
    }
}

const EVP_MD* algoritmo(std::uint8_t tipo) {
    switch (tipo) {
        case 1: return EVP_sha1();
        case 2:
        case 3: return EVP_sha256();   // 3: SHA-256 cut to 20 bytes
        case 4: return EVP_sha384();
        default: return nullptr;
    }
}

// The pages of the slice hashed and compared with the directory, in reads of
// a few hundred pages at a time.
std::optional<bool> pagineIntegre(const Lettura& leggi, std::uint64_t base, std::uint64_t lunghezza, const Pagine& p) {
    const EVP_MD* md = algoritmo(p.tipoHash);
    // No answer, rather than a failure, for a hash that cannot be judged here: unknown type,
    // impossible length or pages over 1 GiB. The bound on dimHash also keeps the comparison below
    // within the digest.
    if (md == nullptr || p.dimHash == 0 || p.dimHash > EVP_MD_get_size(md) || p.pagina > 30) return std::nullopt;
    if (p.limite > lunghezza) return false;
    // Exponent 0 makes one page of the whole limit; the minimum of 1 avoids a division by zero
    // when the limit is 0.
    const std::uint64_t pagina = p.pagina == 0 ? std::max<std::uint64_t>(p.limite, 1) : (1ull << p.pagina);
    // Rounded up: a limit of 10000 with pages of 4096 needs 3, and a directory declaring any other
    // number fails.
    const std::uint64_t attese = (p.limite + pagina - 1) / pagina;
    if (attese != p.quante) return false;
    if (static_cast<std::uint64_t>(p.inizioHash) + static_cast<std::uint64_t>(p.quante) * p.dimHash > p.direttorio.size())
        return false;
    for (std::uint64_t primo = 0; primo < p.quante; primo += massimoPagineLette) {
        const std::uint64_t inizio = primo * pagina;
        const std::uint64_t fine = std::min(p.limite, (primo + massimoPagineLette) * pagina);
        const auto blocco = leggi(base + inizio, fine - inizio);
        if (!blocco) return false;
        for (std::uint64_t i = primo; i < p.quante && i < primo + massimoPagineLette; ++i) {
            const std::uint64_t da = i * pagina - inizio;
            // The last page is hashed at its real length: for a limit of 10000 and pages of 4096,
            // page 2 has 10000 - 8192 = 1808 bytes.
            const std::uint64_t n = std::min(pagina, p.limite - i * pagina);
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int lunghezzaDigest = 0;
            if (EVP_Digest(blocco->data() + da, n, digest, &lunghezzaDigest, md, nullptr) != 1) return std::nullopt;
            const std::size_t atteso = p.inizioHash + i * p.dimHash;
            if (p.direttorio.compare(atteso, p.dimHash, reinterpret_cast<const char*>(digest), p.dimHash) != 0)
                return false;
        }
    }
    return true;
}

// One thin Mach-O of `lunghezza` bytes starting at `base`.
std::optional<FirmaCodice> firmaDelPezzo(const Lettura& leggi, std::uint64_t base, std::uint64_t lunghezza,
                                         bool verificaCodice) {
    // 28 bytes are the whole 32-bit header and the part of the 64-bit one with the same layout,
    // enough for the fields below.
    const auto testa = leggi(base, 28);
    if (!testa) return std::nullopt;
    const std::uint32_t magiaLe = le32(*testa, 0);
    const std::uint32_t magiaBe = be32(*testa, 0);
    const bool piccolo = magiaLe == magiaMachO32 || magiaLe == magiaMachO64;
    const bool grande = magiaBe == magiaMachO32 || magiaBe == magiaMachO64;
    if (!piccolo && !grande) return std::nullopt;
    auto n32 = [&](std::string_view b, std::size_t i) { return piccolo ? le32(b, i) : be32(b, i); };
    const bool a64 = (piccolo ? magiaLe : magiaBe) == magiaMachO64;
    const std::uint64_t dimTesta = a64 ? 32 : 28;
    const std::uint32_t numComandi = n32(*testa, 16);
    const std::uint64_t byteComandi = n32(*testa, 20);
    if (byteComandi > massimoByteComandi || dimTesta + byteComandi > lunghezza) return std::nullopt;
    const auto comandi = leggi(base + dimTesta, byteComandi);
    if (!comandi) return std::nullopt;

    FirmaCodice firma;
    std::uint64_t pos = 0;
    for (std::uint32_t i = 0; i < numComandi; ++i) {
        if (pos + 8 > comandi->size()) return std::nullopt;
        const std::uint32_t cmd = n32(*comandi, pos);
        const std::uint32_t dim = n32(*comandi, pos + 4);
        // A size below 8 could not hold the two fields just read, and 0 would leave pos where it
        // is.
        if (dim < 8 || pos + dim > comandi->size()) return std::nullopt;
        if (cmd == comandoFirma && dim >= 16) {
            const std::uint64_t inizio = n32(*comandi, pos + 8);
            const std::uint64_t byte = n32(*comandi, pos + 12);
            // By now the file is known to be a Mach-O, so damage from here on is reported inside a
            // result and not as no result.
            if (byte == 0 || byte > massimoByteFirma || inizio + byte > lunghezza) {
                firma.firmaIllegibile = true;
                return firma;
            }
            const auto blob = leggi(base + inizio, byte);
            if (!blob) {
                firma.firmaIllegibile = true;
                return firma;
            }
            Pagine pagine;
            leggiSuperBlob(*blob, firma, pagine);
            if (verificaCodice && firma.firmato) firma.codiceIntegro = pagineIntegre(leggi, base, lunghezza, pagine);
            return firma;
        }
        pos += dim;
    }
    // The list held no signature command, so firma goes back with nothing filled in, which tells
    // an unsigned file from a damaged one.
    return firma;
}

std::optional<FirmaCodice> firmaDa(const Lettura& leggi, std::uint64_t dimensione, bool verificaCodice) {
    const auto testa = leggi(0, 8);
    if (!testa) return std::nullopt;
    const std::uint32_t magia = be32(*testa, 0);
    if (magia != magiaUniversale && magia != magiaUniversale64) return firmaDelPezzo(leggi, 0, dimensione, verificaCodice);

    const std::uint32_t quante = be32(*testa, 4);
    if (quante == 0 || quante > massimoArchitettureUniversali) return std::nullopt;
    const std::uint64_t dimVoce = magia == magiaUniversale64 ? 32 : 20;
    const auto tabella = leggi(0, 8 + quante * dimVoce);
    if (!tabella) return std::nullopt;
    const auto pezzi = architettureUniversali(*tabella);
    if (!pezzi || pezzi->size() != quante) return std::nullopt;
    // The Intel build of the app reads the Intel slice, as the system would for it.
    std::vector<ArchitetturaMachO> ordine;
    for (const auto& p : *pezzi)
        if (p.tipoCpu == cpuIntel) ordine.push_back(p);
    for (const auto& p : *pezzi)
        if (p.tipoCpu != cpuIntel) ordine.push_back(p);
    for (const auto& p : ordine) {
        // Subtracting avoids the overflow that p.inizio + p.byte could reach with 64-bit values
        // from the file.
        if (p.inizio > dimensione || p.byte > dimensione - p.inizio) continue;
        // Only a slice that is not a readable Mach-O yields to the next; one with a damaged
        // signature ends the search.
        if (auto f = firmaDelPezzo(leggi, p.inizio, p.byte, verificaCodice)) return f;
    }
    return std::nullopt;
}

// The main executable of a bundle: the Info.plist's CFBundleExecutable in
// Contents/MacOS, else the bundle's own name there.
fs::path eseguibileDelPacchetto(const fs::path& pacchetto) {
    std::string nome = pacchetto.stem().string();
    if (auto plist = leggiPlist(pacchetto / "Contents" / "Info.plist")) {
        if (const auto* mappa = std::get_if<MappaImpostazioni>(&plist->valore)) {
            const auto it = mappa->find("CFBundleExecutable");
            if (it != mappa->end()) {
                if (const auto* t = std::get_if<std::string>(&it->second.valore)) {
                    // The name comes from the bundle and is joined to a path, so one with a slash
                    // or made of dots, which could lead out of Contents/MacOS, is ignored and the
                    // bundle's own name stays.
                    if (!t->empty() && t->find('/') == std::string::npos && *t != "." && *t != "..") nome = *t;
                }
            }
        }
    }
    return pacchetto / "Contents" / "MacOS" / nome;
}

std::optional<std::string> leggiDa(int fd, std::uint64_t inizio, std::uint64_t n) {
    std::string b(static_cast<std::size_t>(n), '\0');
    std::size_t fatti = 0;
    while (fatti < b.size()) {
        const ssize_t r = ::pread(fd, b.data() + fatti, b.size() - fatti, static_cast<off_t>(inizio + fatti));
        if (r < 0 && errno == EINTR) continue;
        // A pread of 0 means that the file ended before n bytes, for instance because it shrank
        // after fstat; a partial read is no result.
        if (r <= 0) return std::nullopt;
        fatti += static_cast<std::size_t>(r);
    }
    return b;
}

}  // namespace

// Gives the entries that testa has room for, so the beginning of a file may yield a shorter list
// than its count; firmaDa compares the two.
std::optional<std::vector<ArchitetturaMachO>> architettureUniversali(std::string_view testa) {
    if (testa.size() < 8) return std::nullopt;
    const std::uint32_t magia = be32(testa, 0);
    if (magia != magiaUniversale && magia != magiaUniversale64) return std::nullopt;
    const std::uint32_t quante = be32(testa, 4);
    if (quante == 0 || quante > massimoArchitettureUniversali) return std::nullopt;
    const std::size_t dimVoce = magia == magiaUniversale64 ? 32 : 20;
    std::vector<ArchitetturaMachO> pezzi;
    for (std::uint32_t i = 0; i < quante; ++i) {
        const std::size_t voce = 8 + i * dimVoce;
        if (voce + dimVoce > testa.size()) break;
        ArchitetturaMachO a;
        a.tipoCpu = be32(testa, voce);
        if (magia == magiaUniversale64) {
            // 64-bit entries widen offset and size to 8 bytes, which moves the size from 12 to 16.
            a.inizio = be64(testa, voce + 8);
            a.byte = be64(testa, voce + 16);
        } else {
            a.inizio = be32(testa, voce + 8);
            a.byte = be32(testa, voce + 12);
        }
        pezzi.push_back(a);
    }
    return pezzi;
}

std::optional<FirmaCodice> leggiFirmaDaByte(std::string_view byte, bool verificaCodice) {
    Lettura leggi = [byte](std::uint64_t inizio, std::uint64_t n) -> std::optional<std::string> {
        if (inizio > byte.size() || n > byte.size() - inizio) return std::nullopt;
        return std::string(byte.substr(static_cast<std::size_t>(inizio), static_cast<std::size_t>(n)));
    };
    return firmaDa(leggi, byte.size(), verificaCodice);
}

std::optional<FirmaCodice> leggiFirmaCodice(const fs::path& percorso, bool verificaCodice) {
    struct stat st {};
    if (::lstat(percorso.c_str(), &st) != 0) return std::nullopt;
    fs::path file = percorso;
    if (S_ISDIR(st.st_mode)) {
        file = eseguibileDelPacchetto(percorso);
    } else if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const auto vero = fs::canonical(percorso, ec);
        if (ec) return std::nullopt;
        // canonical has followed every link, so this call meets the file or bundle itself.
        return leggiFirmaCodice(vero, verificaCodice);
    }
    // O_NOFOLLOW refuses a link put there after lstat, or a bundle whose executable is a link;
    // O_NONBLOCK keeps the open from waiting on a FIFO, which fstat then rejects.
    const Descrittore f(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!f.valido()) return std::nullopt;
    struct stat sf {};
    if (::fstat(f.get(), &sf) != 0 || !S_ISREG(sf.st_mode)) return std::nullopt;
    const int fd = f.get();
    const auto dimensione = static_cast<std::uint64_t>(sf.st_size);
    Lettura leggi = [fd, dimensione](std::uint64_t inizio, std::uint64_t n) -> std::optional<std::string> {
        if (inizio > dimensione || n > dimensione - inizio) return std::nullopt;
        return leggiDa(fd, inizio, n);
    };
    return firmaDa(leggi, dimensione, verificaCodice);
}

}  // namespace velto
