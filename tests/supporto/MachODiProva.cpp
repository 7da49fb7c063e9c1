/*
 * Builds small Mach-O programs, their code signatures and app bundles in memory, for tests that
 * read them. A thin program is a header padded to 4096 bytes, followed by a signature blob that
 * holds a code directory and a CMS wrapper; a universal one joins several thin ones behind a
 * table. The CMS itself is made separately with throwaway keys and handed in through the
 * signature's description. Header fields of the thin program are little-endian, while the
 * signature and the universal table are big-endian.
 */
#include "supporto/MachODiProva.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>

#include <algorithm>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

void le32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void be32(std::string& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void be64(std::string& b, std::uint64_t v) {
    be32(b, static_cast<std::uint32_t>(v >> 32));
    be32(b, static_cast<std::uint32_t>(v));
}
void allinea(std::string& b, std::size_t a) {
    while (b.size() % a != 0) b.push_back('\0');
}

// The layout is an 88-byte fixed part, the identifier, the optional team and then one SHA-256 per
// 4096-byte page, with offsets counted from the start of the directory. With identifier "abc" and
// no team, the strings take 4 bytes, so the hashes start at 92; two pages add 64 bytes for a total
// length of 156.
std::string direttorio(const FirmaDiProva& f, const std::string& pagine) {
    constexpr std::uint32_t testa = 88;
    std::string corpo = f.identificatore + '\0';
    const std::uint32_t identita = testa;
    std::uint32_t team = 0;
    if (f.team) {
        team = testa + static_cast<std::uint32_t>(corpo.size());
        corpo += *f.team + '\0';
    }
    const std::uint32_t inizioHash = testa + static_cast<std::uint32_t>(corpo.size());
    std::string hash;
    for (std::size_t i = 0; i < pagine.size(); i += 4096) {
        unsigned char d[32];
        unsigned int n = 0;
        // The last page is hashed at its real length, without padding; empty `pagine` gives no
        // hashes at all.
        EVP_Digest(pagine.data() + i, std::min<std::size_t>(4096, pagine.size() - i), d, &n, EVP_sha256(), nullptr);
        hash.append(reinterpret_cast<char*>(d), 32);
    }
    std::string cd;
    be32(cd, 0xfade0c02);
    be32(cd, inizioHash + static_cast<std::uint32_t>(hash.size()));
    be32(cd, 0x20400);
    be32(cd, f.flag);
    be32(cd, inizioHash);
    be32(cd, identita);
    be32(cd, 0);   // special slots
    be32(cd, static_cast<std::uint32_t>(hash.size() / 32));
    be32(cd, static_cast<std::uint32_t>(pagine.size()));
    // The length is given because the bytes contain a zero, where a plain C string would end.
    cd += std::string("\x20\x02\x00\x0c", 4);
    be32(cd, 0);      // spare
    be32(cd, 0);      // scatter
    // Zero when there is no team, since no string can start inside the fixed part.
    be32(cd, team);
    be32(cd, 0);      // spare
    be64(cd, 0);      // 64-bit code limit
    be64(cd, 0);      // executable segment
    be64(cd, 0);
    be64(cd, 0);
    return cd + corpo + hash;
}

// Two index entries of 8 bytes follow the 12-byte header, so the code directory starts at 28 and
// the CMS wrapper right after it. Without a CMS the wrapper is still written, as its bare 8-byte
// header.
std::string superBlob(const FirmaDiProva& f, const std::string& pagine) {
    std::string cms;
    be32(cms, 0xfade0b01);
    const std::string der = f.cms.value_or("");
    be32(cms, 8 + static_cast<std::uint32_t>(der.size()));
    cms += der;
    const std::string cd = direttorio(f, pagine);
    std::string sb;
    be32(sb, 0xfade0cc0);
    be32(sb, 12 + 16 + static_cast<std::uint32_t>(cd.size() + cms.size()));
    be32(sb, 2);
    be32(sb, 0);
    be32(sb, 28);
    be32(sb, 0x10000);
    be32(sb, 28 + static_cast<std::uint32_t>(cd.size()));
    return sb + cd + cms;
}

// One deleter with an overload for each OpenSSL type, so every unique_ptr here can share it.
struct Libera {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(X509* x) const { X509_free(x); }
    void operator()(BIO* b) const { BIO_free(b); }
    void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};

// Makes a certificate valid for one day from now. With no `emittente` it is its own issuer, which
// is how the test authority is made.
std::unique_ptr<X509, Libera> certificato(EVP_PKEY* chiave, EVP_PKEY* firmante, X509* emittente, long seriale,
                                          const std::vector<std::pair<const char*, std::string>>& soggetto) {
    std::unique_ptr<X509, Libera> x(X509_new());
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), seriale);
    X509_gmtime_adj(X509_getm_notBefore(x.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 86400);
    X509_set_pubkey(x.get(), chiave);
    X509_NAME* nome = X509_get_subject_name(x.get());
    for (const auto& [campo, valore] : soggetto) {
        // An empty value leaves the field out of the subject, so a test can have a certificate
        // without a unit, for instance.
        if (valore.empty()) continue;
        X509_NAME_add_entry_by_txt(nome, campo, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(valore.c_str()),
                                   -1, -1, 0);
    }
    // Comes after the loop because a self-issued certificate copies its own finished subject;
    // signing comes last, as it covers all the fields.
    X509_set_issuer_name(x.get(), emittente ? X509_get_subject_name(emittente) : nome);
    if (X509_sign(x.get(), firmante, EVP_sha256()) == 0) throw std::runtime_error("firma del certificato");
    return x;
}

}  // namespace

// The header takes 32 bytes and the single load command 16, present only with a signature. The
// signature always starts at 4096, and without one the result is just the padded header.
std::string machOSottile(std::uint32_t tipoCpu, const std::optional<FirmaDiProva>& firma, std::size_t byteMinimi) {
    std::string b;
    le32(b, 0xfeedfacf);
    le32(b, tipoCpu);
    le32(b, 3);
    le32(b, 2);                       // executable
    le32(b, firma ? 1 : 0);           // commands
    le32(b, firma ? 16 : 0);
    le32(b, 0);
    le32(b, 0);
    const std::uint32_t inizio = 4096;
    // The blob's size does not depend on the hashes' values: measured on
    // zeros, written into the header, then made from the finished pages.
    const bool pagine = firma && firma->conPagine;
    std::string sb = firma ? superBlob(*firma, pagine ? std::string(inizio, '\0') : std::string()) : std::string();
    if (firma) {
        le32(b, 0x1d);
        le32(b, 16);
        le32(b, inizio);
        le32(b, static_cast<std::uint32_t>(sb.size()));
    }
    b.resize(inizio, '\0');
    // By now `b` is the finished first page, with the signature's offset and size in it, so its
    // hash matches the bytes returned. It is one page, as in the measuring call, so the size
    // already written stays true.
    if (pagine) sb = superBlob(*firma, b);
    b += sb;
    // Padding goes after the signature and only ever lengthens the file.
    if (b.size() < byteMinimi) b.resize(byteMinimi, '\0');
    return b;
}

// Each piece starts on a 4096-byte boundary, which the 12 in its entry states as a power of two.
// Pieces of 5000 and 100 bytes start at 4096 and 12288, the first being padded to 8192. The table
// must fit in the first 4096 bytes, because the final resize fixes it at that size.
std::string machOUniversale(const std::vector<std::pair<std::uint32_t, std::string>>& pezzi, bool a64) {
    std::string testa;
    be32(testa, a64 ? 0xcafebabf : 0xcafebabe);
    be32(testa, static_cast<std::uint32_t>(pezzi.size()));
    std::string corpo;
    std::uint64_t inizio = 4096;
    for (const auto& [cpu, pezzo] : pezzi) {
        be32(testa, cpu);
        be32(testa, 0);
        if (a64) {
            be64(testa, inizio);
            be64(testa, pezzo.size());
            be32(testa, 12);
            be32(testa, 0);
        } else {
            be32(testa, static_cast<std::uint32_t>(inizio));
            be32(testa, static_cast<std::uint32_t>(pezzo.size()));
            be32(testa, 12);
        }
        corpo += pezzo;
        allinea(corpo, 4096);
        inizio = 4096 + corpo.size();
    }
    testa.resize(4096, '\0');
    return testa + corpo;
}

// A new authority signs a new leaf certificate, whose key then signs a short fixed content; the
// result is the DER encoding. Keys are made at each call, so two calls with the same names give
// different bytes.
std::string cmsDiProva(const std::string& nomeComune, const std::string& unita, const std::string& organizzazione,
                       bool senzaCertificati) {
    std::unique_ptr<EVP_PKEY, Libera> chiaveCa(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    std::unique_ptr<EVP_PKEY, Libera> chiave(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!chiaveCa || !chiave) throw std::runtime_error("chiavi di prova");
    auto ca = certificato(chiaveCa.get(), chiaveCa.get(), nullptr, 1,
                          {{"CN", "Autorità di prova"}, {"O", "Prova"}});
    auto foglia = certificato(chiave.get(), chiaveCa.get(), ca.get(), 2,
                              {{"UID", unita}, {"CN", nomeComune}, {"OU", unita}, {"O", organizzazione}, {"C", "IT"}});
    STACK_OF(X509)* altri = sk_X509_new_null();
    // The stack only borrows the authority's certificate: sk_X509_free later releases the stack
    // alone, and `ca` still frees the certificate.
    sk_X509_push(altri, ca.get());
    std::unique_ptr<BIO, Libera> dati(BIO_new_mem_buf("codice", 6));
    // Detached keeps the signed content out of the result, and binary stops OpenSSL from
    // converting its line endings.
    unsigned int opzioni = CMS_DETACHED | CMS_BINARY;
    if (senzaCertificati) opzioni |= CMS_NOCERTS;
    std::unique_ptr<CMS_ContentInfo, Libera> cms(
        CMS_sign(foglia.get(), chiave.get(), senzaCertificati ? nullptr : altri, dati.get(), opzioni));
    sk_X509_free(altri);
    if (!cms) throw std::runtime_error("CMS di prova");
    unsigned char* der = nullptr;
    // With `der` null, OpenSSL allocates the buffer itself, so it is copied and then released with
    // OPENSSL_free.
    const int n = i2d_CMS_ContentInfo(cms.get(), &der);
    if (n <= 0) throw std::runtime_error("DER di prova");
    std::string risultato(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    return risultato;
}

void scriviPacchettoApp(const std::string& pacchetto, const std::vector<std::pair<std::string, std::string>>& chiavi,
                        const std::string& eseguibile) {
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // The bundle's name without its extension, "Prova" for "Prova.app", serves unless a
    // CFBundleExecutable key names another.
    std::string nomeEseguibile = std::filesystem::path(pacchetto).stem().string();
    for (const auto& [k, v] : chiavi) {
        // Keys and values go in as they are, so they must already be valid XML text.
        plist += "<key>" + k + "</key><string>" + v + "</string>\n";
        if (k == "CFBundleExecutable") nomeEseguibile = v;
    }
    plist += "</dict>\n</plist>\n";
    scriviFile(std::filesystem::path(pacchetto) / "Contents" / "Info.plist", plist);
    // An empty `eseguibile` gives a bundle with only its Info.plist.
    if (!eseguibile.empty()) scriviFile(std::filesystem::path(pacchetto) / "Contents" / "MacOS" / nomeEseguibile, eseguibile);
}

}  // namespace velto::prova
