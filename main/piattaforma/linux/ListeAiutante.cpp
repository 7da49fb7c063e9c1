#include "piattaforma/ListeAiutante.h"

#include "piattaforma/Luoghi.h"

namespace velto {

std::string radiceListaSuQuestoSistema(std::string_view percorsoMac) {
    Luoghi allaRadice;   // the mapping of the places, with "/" as the root
    allaRadice.radice = "/";
    std::string p = allaRadice.diSistema(percorsoMac).string();
    if (percorsoMac.ends_with('/') && !p.ends_with('/')) p.push_back('/');
    return p;
}

// Strictly inside one of the quarantine's folders (never the listed folder itself).
bool quarantenaDellaRadiceAmmette(const std::string& percorso) {
    for (const auto radice : ListeAiutante::radiciQuarantena) {
        const std::string prefisso = radiceListaSuQuestoSistema(radice);
        if (!percorso.starts_with(prefisso)) continue;
        const std::string_view resto = std::string_view(percorso).substr(prefisso.size());
        return !resto.empty() && resto.front() != '/';
    }
    return false;
}

}  // namespace velto
