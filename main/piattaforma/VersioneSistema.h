#pragma once
// The running system's version as update feeds compare it: major, minor and
// patch in decimal, joined by "." ("6.1.0").
#include <string>

namespace velto {

std::string versioneDelSistema();

// The first three numbers of a release text ("6.1.0-28-amd64" → "6.1.0"), missing ones as 0.
std::string treNumeriDi(const std::string& rilascio);

}  // namespace velto
