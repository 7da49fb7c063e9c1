#pragma once
// Whether this is Velto's author's own machine: the author's certificates, kept
// as PEM files in the user's keychain folder, verified against the system's
// trust store and anchored in one of the author's three known roots.
#include <filesystem>
#include <set>
#include <string>

namespace velto {

// SHA-256 of the author's anchor certificates, upper-case hexadecimal.
const std::set<std::string>& impronteDelProprietario();
// Where the author's certificates are looked for: "Library/Keychains/Velto" in the home.
std::filesystem::path cartellaCertificatiProprietario();

// Reads the certificates now: true only when one whose subject holds the
// author's team identifier (AppDelProduttore::team) verifies against the system's store (under the system root) and
// its chain's anchor is one of the author's.
bool riconosciMacDelProprietario();
// The same, read once per process.
bool macDelProprietario();

// The path lies inside one of our own tool apps, on our own machine.
// Callers pass a bundle's path with "/" appended.
bool strumentoDelProprietario(const std::string& percorso);

}  // namespace velto
