/*
 * Looks up the process's real user in the password database; a missing entry or field gives an
 * empty string.
 */
#include "piattaforma/Utente.h"

#include <pwd.h>
#include <unistd.h>

namespace velto {

namespace {

const passwd* voce() { return ::getpwuid(::getuid()); }

}  // namespace

std::string nomeAccesso() {
    const passwd* p = voce();
    return p && p->pw_name ? p->pw_name : "";
}

std::string nomeCompletoUtente() {
    const passwd* p = voce();
    if (!p || !p->pw_gecos) return "";
    std::string gecos = p->pw_gecos;
    // The full name is the part of GECOS before the first comma.
    return gecos.substr(0, gecos.find(','));
}

}  // namespace velto
