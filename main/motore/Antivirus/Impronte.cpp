/*
 * Hashes bytes through OpenSSL's EVP interface and returns the digest as hexadecimal text. Bytes
 * in memory go through one shared helper, which hashes its parts in order as if they were joined.
 * A file is fed piece by piece to a context of its own as it is read. A failed setup or final step
 * gives an empty string for memory and nothing for a file.
 */
#include "motore/Antivirus/Impronte.h"

#include <openssl/evp.h>

#include <memory>

#include "motore/Formato/CifreEsadecimali.h"
#include "piattaforma/LetturaFile.h"

namespace velto {
namespace {

std::string digest(const EVP_MD* md, std::initializer_list<std::string_view> parti) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char uscita[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) return {};
    for (std::string_view p : parti) EVP_DigestUpdate(ctx.get(), p.data(), p.size());
    if (EVP_DigestFinal_ex(ctx.get(), uscita, &lunghezza) != 1) return {};
    return esadecimale({uscita, lunghezza});
}

}  // namespace

std::string sha256Esadecimale(std::string_view byte) { return digest(EVP_sha256(), {byte}); }

std::string improntaBlobGit(std::string_view byte) {
    const std::string testata = "blob " + std::to_string(byte.size());
    // The separator view states its length of 1: built from "\0" alone it would be empty and the
    // zero byte lost. Five bytes are hashed as "blob 5", a zero byte, then the five.
    return digest(EVP_sha1(), {testata, std::string_view("\0", 1), byte});
}

std::optional<std::string> improntaDelFile(const std::string& percorso, TipoImpronta tipo, std::int64_t massimoByte) {
    constexpr std::size_t bloccoByte = 1u << 20;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), tipo == TipoImpronta::md5 ? EVP_md5() : EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    std::int64_t letti = 0;
    bool troppoGrande = false;
    const bool aperto = leggiAPezzi(percorso, bloccoByte, [&](std::string_view pezzo) {
        letti += static_cast<std::int64_t>(pezzo.size());
        // A file of exactly `massimoByte` still passes. The flag turns this early stop into no
        // digest, instead of the digest of the pieces already hashed.
        if (letti > massimoByte) {
            troppoGrande = true;
            return false;
        }
        EVP_DigestUpdate(ctx.get(), pezzo.data(), pezzo.size());
        return true;
    });
    if (!aperto || troppoGrande) return std::nullopt;
    unsigned char uscita[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (EVP_DigestFinal_ex(ctx.get(), uscita, &lunghezza) != 1) return std::nullopt;
    return esadecimale({uscita, lunghezza});
}

}  // namespace velto
