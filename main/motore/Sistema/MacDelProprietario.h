#pragma once
// Whether this is the owner's own machine: the owner's certificates, kept as
// PEM files in the user's keychain folder, verified against the system's
// trust store and anchored in one of the owner's three known roots.
#include <filesystem>
#include <set>
#include <string>

namespace velto {

// SHA-256 of the owner's anchor certificates, upper-case hexadecimal.
const std::set<std::string>& impronteDelProprietario();
// Where the owner's certificates are looked for: "Library/Keychains/Velto" in the home.
std::filesystem::path cartellaCertificatiProprietario();

// Reads the certificates now: true only when one whose subject holds the
// owner's team identifier (AppDelProduttore::team) verifies against the system's store (under the system root) and
// its chain's anchor is one of the owner's.
bool riconosciMacDelProprietario();
// The same, read once per process.
bool macDelProprietario();

}  // namespace velto
