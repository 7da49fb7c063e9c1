// The certificates of a code signature's CMS blob, through OpenSSL. Only the
// names are read; no chain is built against any trust store.
#include <openssl/cms.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <memory>

#include "piattaforma/FirmaCodice.h"
#include "piattaforma/linux/NomeCertificato.h"

namespace velto {
namespace {

struct LiberaCms {
    void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};
struct LiberaCertificati {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

// The signer's certificate first, then its issuers as far as the blob holds
// them, then whatever else it carries, in the blob's order.
std::vector<X509*> ordineDellaCatena(CMS_ContentInfo* cms, STACK_OF(X509) * certificati) {
    std::vector<X509*> tutti;
    for (int i = 0; i < sk_X509_num(certificati); ++i) tutti.push_back(sk_X509_value(certificati, i));
    std::vector<X509*> ordine;
    auto prendi = [&](X509* x) {
        ordine.push_back(x);
        std::erase(tutti, x);
    };
    STACK_OF(CMS_SignerInfo)* firmatari = CMS_get0_SignerInfos(cms);
    if (firmatari != nullptr && sk_CMS_SignerInfo_num(firmatari) > 0) {
        CMS_SignerInfo* primo = sk_CMS_SignerInfo_value(firmatari, 0);
        for (X509* x : tutti) {
            if (CMS_SignerInfo_cert_cmp(primo, x) == 0) {
                prendi(x);
                break;
            }
        }
    }
    while (!ordine.empty()) {
        X509* emittente = nullptr;
        for (X509* x : tutti) {
            if (X509_NAME_cmp(X509_get_issuer_name(ordine.back()), X509_get_subject_name(x)) == 0) {
                emittente = x;
                break;
            }
        }
        if (emittente == nullptr) break;
        prendi(emittente);
    }
    for (X509* x : std::vector<X509*>(tutti)) prendi(x);
    return ordine;
}

}  // namespace

std::vector<CertificatoFirma> certificatiDaCms(std::string_view der) {
    if (der.empty()) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<CMS_ContentInfo, LiberaCms> cms(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size())));
    if (!cms) return {};
    std::unique_ptr<STACK_OF(X509), LiberaCertificati> certificati(CMS_get1_certs(cms.get()));
    if (!certificati) return {};
    std::vector<CertificatoFirma> risultato;
    for (X509* x : ordineDellaCatena(cms.get(), certificati.get())) risultato.push_back(certificatoDa(x));
    return risultato;
}

}  // namespace velto
