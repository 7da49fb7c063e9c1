#include "aiutante/NomiAiutante.h"

#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"

namespace velto {

const std::array<std::string_view, 10> NomiAiutante::radiciQuarantena{
    "/Library/LaunchAgents/", "/Library/LaunchDaemons/", "/Library/PrivilegedHelperTools/",
    "/Library/StartupItems/", "/Library/Application Support/", "/Users/Shared/",
    "/Applications/", "/usr/local/", "/opt/", "/private/tmp/",
};

const std::array<std::string_view, 26> NomiAiutante::radiciResti = ListeAiutante::radiciResti;

std::string NomiAiutante::suQuestoSistema(std::string_view percorsoMac) {
    Luoghi allaRadice;   // the mapping of the places, with "/" as the root
    allaRadice.radice = "/";
    std::string p = allaRadice.diSistema(percorsoMac).string();
    if (percorsoMac.ends_with('/') && !p.ends_with('/')) p.push_back('/');
    return p;
}

}  // namespace velto
