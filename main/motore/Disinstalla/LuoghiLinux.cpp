/*
 * Derives the per-user folders from the process's home and autostart places on each call, and
 * strips a relocated system root from paths.
 */
#include "motore/Disinstalla/LuoghiLinux.h"

#include "piattaforma/Luoghi.h"

namespace velto::Disinstalla {

LuoghiLinux luoghiLinux() {
    const Luoghi& l = luoghi();
    LuoghiLinux r;
    r.avvio = l.avvioAutomatico().string();
    r.config = l.avvioAutomatico().parent_path().string();
    r.dati = l.cartellaDati().string();
    r.stato = (l.casa / ".local/state").string();
    r.cache = (l.casa / ".cache").string();
    r.contenitori = (l.casa / ".var/app").string();
    r.unitaUtente = r.config + "/systemd/user";
    return r;
}

}  // namespace velto::Disinstalla

namespace velto::Disinstalla {

// With root "/tmp/r", "/tmp/r/usr/bin/x" becomes "/usr/bin/x", while "/tmp/rx/usr" stays whole
// because the slash is part of the match.
std::string percorsoSulSistema(const std::string& percorso) {
    const std::string radice = luoghi().radice.string();
    if (radice == "/" || radice.empty() || !percorso.starts_with(radice + "/")) return percorso;
    return percorso.substr(radice.size());
}

}  // namespace velto::Disinstalla
