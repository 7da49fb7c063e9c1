/*
 * Computes a SHA-256 digest with OpenSSL from bytes given in pieces. A failed start or update
 * clears `valido`; from then on bytes are ignored and the result is empty text.
 */
#include "motore/Antivirus/ImprontaSha256.h"

#include <openssl/evp.h>

#include "motore/Formato/CifreEsadecimali.h"

namespace velto {

struct ImprontaSha256::Stato {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    bool valido = false;
};

ImprontaSha256::ImprontaSha256() : stato_(std::make_unique<Stato>()) {
    stato_->valido = stato_->ctx && EVP_DigestInit_ex(stato_->ctx.get(), EVP_sha256(), nullptr) == 1;
}

// Defined here because destroying `stato_` needs the complete Stato.
ImprontaSha256::~ImprontaSha256() = default;

void ImprontaSha256::aggiungi(std::string_view byte) {
    if (stato_->valido && EVP_DigestUpdate(stato_->ctx.get(), byte.data(), byte.size()) != 1) stato_->valido = false;
}

std::string ImprontaSha256::esadecimale() {
    unsigned char uscita[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (!stato_->valido || EVP_DigestFinal_ex(stato_->ctx.get(), uscita, &lunghezza) != 1) return {};
    // A finished context takes no more data, so a second call returns empty text.
    stato_->valido = false;
    return velto::esadecimale({uscita, lunghezza});
}

}  // namespace velto
