/*
 * Decides once per process whether this machine holds one of the owner's certificates, and uses
 * that answer to recognise the owner's own tool apps by path. Each PEM file in the keychain folder
 * is read certificate by certificate; a certificate counts when its subject names the team, its
 * chain verifies against the system store and the chain ends in a listed fingerprint. Any failure
 * along the way means no, or moves on to the next candidate.
 */
#include "motore/Disinstalla/MacDelProprietario.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <mutex>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

constexpr std::size_t massimoByteCertificato = 1u << 20;

template <typename T, void (*Libera)(T*)>
using Posseduto = std::unique_ptr<T, decltype([](T* p) { Libera(p); })>;

// Upper-case digits are required, since the result is compared as text with
// impronteDelProprietario. A failed digest gives an empty string, which matches none of them.
std::string impronta(X509* certificato) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    if (X509_digest(certificato, EVP_sha256(), digest, &lunghezza) != 1) return {};
    static constexpr char cifre[] = "0123456789ABCDEF";
    std::string t;
    // High half first: byte 0xA7 gives "A7".
    for (unsigned int i = 0; i < lunghezza; ++i) t += {cifre[digest[i] >> 4], cifre[digest[i] & 15]};
    return t;
}

bool delTeam(X509* certificato) {
    char soggetto[1024] = {};
    X509_NAME_oneline(X509_get_subject_name(certificato), soggetto, sizeof soggetto - 1);
    return std::string(soggetto).find(AppDelProduttore::team) != std::string::npos;
}

// The anchor of the certificate's verified chain, when it verifies.
bool ancoratoAlProprietario(X509* certificato, X509_STORE* archivio) {
    // The null argument supplies no intermediates, so the chain has to be completed from the store
    // alone.
    Posseduto<X509_STORE_CTX, X509_STORE_CTX_free> contesto(X509_STORE_CTX_new());
    if (!contesto || X509_STORE_CTX_init(contesto.get(), archivio, certificato, nullptr) != 1) return false;
    if (X509_verify_cert(contesto.get()) != 1) return false;
    // The chain still belongs to the context: it must not be freed here, nor used after `contesto`
    // goes.
    STACK_OF(X509)* catena = X509_STORE_CTX_get0_chain(contesto.get());
    const int quanti = catena ? sk_X509_num(catena) : 0;
    if (quanti == 0) return false;
    return impronteDelProprietario().contains(impronta(sk_X509_value(catena, quanti - 1)));
}

}  // namespace

const std::set<std::string>& impronteDelProprietario() {
    static const std::set<std::string> impronte{
        "3F1C6A8E2B7D4C9A0E5F1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F6A",
        "9B8A7C6D5E4F3A2B1C0D9E8F7A6B5C4D3E2F1A0B9C8D7E6F5A4B3C2D1E0F9A8B",
        "5E2D8C1B4A7F0E3D6C9B2A5F8E1D4C7B0A3F6E9D2C5B8A1F4E7D0C3B6A9F2E5D",
    };
    return impronte;
}

std::filesystem::path cartellaCertificatiProprietario() { return luoghi().inCasa("Library/Keychains/Velto"); }

bool riconosciMacDelProprietario() {
    const std::string cartella = cartellaCertificatiProprietario().string();
    const auto nomi = elencaCartella(cartella);
    if (nomi.empty()) return false;
    Posseduto<X509_STORE, X509_STORE_free> archivio(X509_STORE_new());
    if (!archivio) return false;
    const std::string certificatiSistema = luoghi().diSistema("/etc/ssl/certs").string();
    if (X509_STORE_load_locations(archivio.get(), nullptr, certificatiSistema.c_str()) != 1) return false;
    for (const auto& nome : nomi) {
        if (!nome.ends_with(".pem")) continue;
        const auto testo = leggiFileRegolare(cartella + "/" + nome, massimoByteCertificato);
        if (!testo) continue;
        Posseduto<BIO, BIO_free_all> bio(BIO_new_mem_buf(testo->data(), static_cast<int>(testo->size())));
        // One file may hold several certificates in a row; a null read ends this file, and the
        // search goes on with the next.
        while (bio) {
            Posseduto<X509, X509_free> certificato(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
            if (!certificato) break;
            // The text test comes first, so a chain is built only for certificates that name the
            // team.
            if (delTeam(certificato.get()) && ancoratoAlProprietario(certificato.get(), archivio.get())) return true;
        }
    }
    return false;
}

bool macDelProprietario() {
    // Certificates added or removed later are noticed only after a restart.
    static const bool risposta = riconosciMacDelProprietario();
    return risposta;
}

// For a tool named "X", "/Applications/X.app/" matches, but "/Applications/MyX.app/" does not, and
// neither does a path without the final slash.
bool strumentoDelProprietario(const std::string& percorso) {
    if (!macDelProprietario()) return false;
    for (const auto& nome : AppDelProduttore::nomi())
        if (percorso.find("/" + nome + ".app/") != std::string::npos) return true;
    return false;
}

}  // namespace velto
