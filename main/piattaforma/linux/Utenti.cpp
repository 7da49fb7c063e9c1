/*
 * Answers questions about users from the system's user and group databases, through re-entrant
 * lookups that write into local buffers.
 */
#include "piattaforma/Utenti.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace velto {

std::optional<std::string> casaDellUtente(std::uint32_t uid) {
    passwd voce{};
    passwd* trovata = nullptr;
    std::vector<char> spazio(16384);
    // An unknown uid returns 0 with a null result, so both are checked. The strings point into
    // spazio, hence the copy returned below.
    if (getpwuid_r(static_cast<uid_t>(uid), &voce, spazio.data(), spazio.size(), &trovata) != 0 || !trovata ||
        !trovata->pw_dir || !*trovata->pw_dir)
        return std::nullopt;
    return std::string(trovata->pw_dir);
}

std::uint32_t utenteCorrente() { return ::getuid(); }

bool nelGruppo(std::uint32_t uid, const std::string& nome) {
    std::vector<char> buffer(65536);
    group g{};
    group* gruppo = nullptr;
    if (getgrnam_r(nome.c_str(), &g, buffer.data(), buffer.size(), &gruppo) != 0 || !gruppo) return false;
    const gid_t cercato = gruppo->gr_gid;
    std::vector<char> bufferUtente(16384);
    passwd p{};
    passwd* voce = nullptr;
    if (getpwuid_r(static_cast<uid_t>(uid), &p, bufferUtente.data(), bufferUtente.size(), &voce) != 0 || !voce)
        return false;
    // The primary group is recorded in the user's own entry and need not list the user as a
    // member.
    if (voce->pw_gid == cercato) return true;
    int quanti = 64;
    std::vector<gid_t> gruppi(static_cast<std::size_t>(quanti));
    // When the array is too small the call fails and leaves the needed count in quanti: with 100
    // groups the second call gets 100 slots.
    if (getgrouplist(voce->pw_name, voce->pw_gid, gruppi.data(), &quanti) < 0) {
        gruppi.resize(static_cast<std::size_t>(quanti));
        if (getgrouplist(voce->pw_name, voce->pw_gid, gruppi.data(), &quanti) < 0) return false;
    }
    // Drops the unused slots, whose zeros would otherwise match group 0.
    gruppi.resize(static_cast<std::size_t>(quanti));
    return std::find(gruppi.begin(), gruppi.end(), cercato) != gruppi.end();
}

}  // namespace velto
