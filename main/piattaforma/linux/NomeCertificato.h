#pragma once
// The names a certificate's subject gives, as the readers of certificates
// (a code signature's CMS blob, a PEM file of a trust store) show them.
#include <openssl/x509.h>

#include "piattaforma/FirmaCodice.h"

namespace velto {

CertificatoFirma certificatoDa(X509* x);

}  // namespace velto
