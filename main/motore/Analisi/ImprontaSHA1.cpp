/*
 * Computes the SHA-1 or SHA-256 of a regular file as hexadecimal text, holding one chunk in memory
 * at a time. SHA-1 can stop after a beginning of the file; SHA-256 is given no limit.
 */
#include <memory>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Formato/CifreEsadecimali.h"

namespace velto {

namespace {

std::optional<std::string> improntaCon(const EVP_MD* algoritmo, const std::string& percorso,
                                       std::optional<std::int64_t> limiteByte) {
    // Only a regular file is read: a pipe or a device would never end.
    const int fd = open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    // The check is made on the open descriptor, so it concerns the very file that is read.
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contesto(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!contesto || EVP_DigestInit_ex(contesto.get(), algoritmo, nullptr) != 1) {
        close(fd);
        return std::nullopt;
    }
    std::vector<unsigned char> pezzo(static_cast<std::size_t>(limiti::pezzoImprontaByte));
    std::int64_t letti = 0;
    for (;;) {
        // One chunk is a full read unless the file ends or a read fails.
        std::size_t riempito = 0;
        while (riempito < pezzo.size()) {
            const ssize_t n = read(fd, pezzo.data() + riempito, pezzo.size() - riempito);
            if (n <= 0) break;
            riempito += static_cast<std::size_t>(n);
        }
        if (riempito == 0) break;
        EVP_DigestUpdate(contesto.get(), pezzo.data(), riempito);
        letti += static_cast<std::int64_t>(riempito);
        // Checked after whole chunks, so a limit is rounded up: 16777216 bytes are exactly four
        // chunks of 4194304, while a limit of 5000000 hashes 8388608 bytes of a longer file.
        if (limiteByte && letti >= *limiteByte) break;
        if (riempito < pezzo.size()) break;
    }
    close(fd);
    unsigned char impronta[EVP_MAX_MD_SIZE];
    // Set by OpenSSL to the digest's real length; the array is sized for the longest one.
    unsigned int lunghezza = 0;
    EVP_DigestFinal_ex(contesto.get(), impronta, &lunghezza);
    return esadecimale({impronta, lunghezza});
}

}  // namespace

std::optional<std::string> improntaSHA1(const std::string& percorso, std::optional<std::int64_t> limiteByte) {
    return improntaCon(EVP_sha1(), percorso, limiteByte);
}

std::optional<std::string> improntaSHA256(const std::string& percorso) { return improntaCon(EVP_sha256(), percorso, {}); }

}  // namespace velto
