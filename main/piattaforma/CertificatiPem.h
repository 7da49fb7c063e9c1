#pragma once
// The certificates of a PEM text (a trust store's file or bundle), each with
// what tells two copies of it apart and the name its subject gives.
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct CertificatoPem {
    // The block's base64 text without blanks or line breaks: the same
    // certificate written with other line breaks reads the same.
    std::string corpo;
    std::string nome;           // the subject's summary; empty when the block does not parse
    bool autorita = false;      // it may sign others (a certificate authority); false when it does not parse
    bool operator==(const CertificatoPem&) const = default;
};

// Every "CERTIFICATE" and "TRUSTED CERTIFICATE" block, in the text's order; a
// block that does not parse is still one, with no name.
std::vector<CertificatoPem> certificatiPem(std::string_view testo);

}  // namespace velto
