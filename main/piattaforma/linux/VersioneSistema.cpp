#include "piattaforma/VersioneSistema.h"

#include <sys/utsname.h>

#include <cctype>

namespace velto {

std::string treNumeriDi(const std::string& rilascio) {
    std::string numeri[3] = {"0", "0", "0"};
    std::size_t i = 0;
    for (int quale = 0; quale < 3 && i < rilascio.size() && std::isdigit(static_cast<unsigned char>(rilascio[i]));
         ++quale) {
        const std::size_t inizio = i;
        while (i < rilascio.size() && std::isdigit(static_cast<unsigned char>(rilascio[i]))) ++i;
        numeri[quale] = rilascio.substr(inizio, i - inizio);
        if (i == rilascio.size() || rilascio[i] != '.') break;
        ++i;
    }
    return numeri[0] + "." + numeri[1] + "." + numeri[2];
}

// The kernel's release stands for the system's version: it is what the system
// reports of itself without reading a distribution's own files.
std::string versioneDelSistema() {
    utsname u{};
    return ::uname(&u) == 0 ? treNumeriDi(u.release) : "0.0.0";
}

}  // namespace velto
