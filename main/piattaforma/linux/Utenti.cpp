#include "piattaforma/Utenti.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace velto {

std::optional<std::string> casaDellUtente(std::uint32_t uid) {
    passwd voce{};
    passwd* trovata = nullptr;
    std::vector<char> spazio(16384);
    if (getpwuid_r(static_cast<uid_t>(uid), &voce, spazio.data(), spazio.size(), &trovata) != 0 || !trovata ||
        !trovata->pw_dir || !*trovata->pw_dir)
        return std::nullopt;
    return std::string(trovata->pw_dir);
}

std::uint32_t utenteCorrente() { return ::getuid(); }

}  // namespace velto
