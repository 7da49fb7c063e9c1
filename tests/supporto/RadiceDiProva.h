#pragma once
// The password's way under a fixture system root: a fake pkexec that records
// what it was asked to run (one line of arguments a call) and then runs it,
// and, at the root program's installed place, the tests' helper executable
// carrying out the request on the fixture root as the test's own user.
#include <filesystem>
#include <string>

#include "supporto/Fixture.h"

namespace velto::prova {

inline void installaRadiceDiProva(const std::filesystem::path& radice, const std::string& primaDiEseguire = "") {
    std::filesystem::create_directories(radice / "var/lib");   // where root's quarantine goes
    scriviStrumentoFinto(radice / "opt/velto/libexec/velto/velto-aiutante",
                         "VELTO_PROVA_RADICE='" + radice.string() + "' exec '" + VELTO_AIUTANTE_PROVA + "' \"$@\"");
    scriviStrumentoFinto(radice / "usr/bin/pkexec", "printf '%s ' \"$@\" >> \"$(dirname \"$0\")/chiesto\"; echo >> \"$(dirname \"$0\")/chiesto\"\n" +
                                                        primaDiEseguire + "exec \"$@\"");
}

// What the fake pkexec was asked, one line a call ("" when never called).
inline std::string chiestoAPkexec(const std::filesystem::path& radice) {
    std::error_code ec;
    return std::filesystem::exists(radice / "usr/bin/chiesto", ec) ? leggiFile(radice / "usr/bin/chiesto") : "";
}

}  // namespace velto::prova
