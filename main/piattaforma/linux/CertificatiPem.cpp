// The blocks of a PEM text through OpenSSL, one at a time, so that a broken
// block costs only itself. No chain is built and no trust store is consulted.
#include "piattaforma/CertificatiPem.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

#include "piattaforma/linux/NomeCertificato.h"

namespace velto {
namespace {

constexpr std::string_view inizioBlocco = "-----BEGIN ";
constexpr std::string_view fineRiga = "-----";

struct LiberaX509 {
    void operator()(X509* x) const { X509_free(x); }
};
struct LiberaBio {
    void operator()(BIO* b) const { BIO_free(b); }
};

// Takes the whole block, from its BEGIN line to its END line. When OpenSSL cannot parse it, `c`
// keeps its name and authority flag untouched, and the caller still lists the block with its body.
void leggiNome(std::string_view blocco, bool fidato, CertificatoPem& c) {
    std::unique_ptr<BIO, LiberaBio> bio(BIO_new_mem_buf(blocco.data(), static_cast<int>(blocco.size())));
    if (!bio) return;
    // A trusted block carries trust settings after the certificate, which only the AUX reader
    // accepts.
    std::unique_ptr<X509, LiberaX509> x(fidato ? PEM_read_bio_X509_AUX(bio.get(), nullptr, nullptr, nullptr)
                                               : PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    // A failed parse leaves entries in the thread's OpenSSL error queue, where a later call could
    // take them for its own.
    ERR_clear_error();
    if (!x) return;
    c.nome = certificatoDa(x.get()).riassunto;
    // The check gives 0 for a certificate that is no authority and different positive values for
    // the kinds that may be one.
    c.autorita = X509_check_ca(x.get()) > 0;
}

}  // namespace

std::vector<CertificatoPem> certificatiPem(std::string_view testo) {
    std::vector<CertificatoPem> certificati;
    for (std::size_t p = testo.find(inizioBlocco); p != std::string_view::npos; p = testo.find(inizioBlocco, p + 1)) {
        const std::size_t tipo = p + inizioBlocco.size();
        const std::size_t chiusa = testo.find(fineRiga, tipo);
        if (chiusa == std::string_view::npos) break;
        const std::string_view nomeTipo = testo.substr(tipo, chiusa - tipo);
        // Other blocks, such as keys, are passed over: the search resumes one character further
        // on.
        if (nomeTipo != "CERTIFICATE" && nomeTipo != "TRUSTED CERTIFICATE") continue;
        const std::string fine = "-----END " + std::string(nomeTipo) + "-----";
        const std::size_t f = testo.find(fine, chiusa);
        if (f == std::string_view::npos) break;
        CertificatoPem c;
        // Line breaks and blanks are dropped, so the same certificate wrapped at different widths
        // gives the same body.
        for (char ch : testo.substr(chiusa + fineRiga.size(), f - chiusa - fineRiga.size()))
            if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') c.corpo += ch;
        leggiNome(testo.substr(p, f + fine.size() - p), nomeTipo != "CERTIFICATE", c);
        certificati.push_back(std::move(c));
        p = f;
    }
    return certificati;
}

}  // namespace velto
