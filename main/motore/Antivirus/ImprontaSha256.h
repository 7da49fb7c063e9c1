#pragma once
// A SHA-256 digest taken piece by piece, for bytes that are read once and
// never held whole (a saved rule set while the rule library reads it).
#include <memory>
#include <string>
#include <string_view>

namespace velto {

class ImprontaSha256 {
public:
    ImprontaSha256();
    ~ImprontaSha256();
    ImprontaSha256(const ImprontaSha256&) = delete;
    ImprontaSha256& operator=(const ImprontaSha256&) = delete;

    void aggiungi(std::string_view byte);
    // The digest of everything added, in lower-case hexadecimal; empty when
    // the digest could not be taken. Called once.
    std::string esadecimale();

private:
    struct Stato;
    std::unique_ptr<Stato> stato_;
};

}  // namespace velto
