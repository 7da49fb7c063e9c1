/*
 * Reads the common name, unit and organization from a certificate's subject and picks one of them
 * as its summary. A field the subject lacks becomes an empty string, so the summary is empty when
 * all three are.
 */
#include "piattaforma/linux/NomeCertificato.h"

#include <openssl/objects.h>

#include <string>

#include "piattaforma/Testo.h"

namespace velto {
namespace {

std::string voceDelNome(const X509_NAME* nome, int nid) {
    // Starting from -1 searches from the first entry, so a field that occurs more than once gives
    // its first value.
    const int i = X509_NAME_get_index_by_NID(nome, nid, -1);
    if (i < 0) return {};
    const X509_NAME_ENTRY* voce = X509_NAME_get_entry(nome, i);
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(voce));
    if (n < 0 || utf8 == nullptr) return {};
    // OpenSSL allocated the buffer: it is copied by its length, not up to a NUL, and then freed
    // here.
    std::string testo(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(n));
    OPENSSL_free(utf8);
    return riparaUtf8(testo);
}

}  // namespace

CertificatoFirma certificatoDa(X509* x) {
    const X509_NAME* soggetto = X509_get_subject_name(x);
    CertificatoFirma c;
    c.nomeComune = voceDelNome(soggetto, NID_commonName);
    c.unitaOrganizzativa = voceDelNome(soggetto, NID_organizationalUnitName);
    c.organizzazione = voceDelNome(soggetto, NID_organizationName);
    // The summary the system shows for a subject: its common name, else the
    // most telling name it has.
    if (!c.nomeComune.empty()) c.riassunto = c.nomeComune;
    else if (!c.organizzazione.empty()) c.riassunto = c.organizzazione;
    else c.riassunto = c.unitaOrganizzativa;
    return c;
}

}  // namespace velto
