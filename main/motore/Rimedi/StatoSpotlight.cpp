#include "motore/Rimedi/StatoSpotlight.h"

#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"

namespace velto {

std::optional<bool> indiceSpotlightAcceso() {
    const std::string uscita =
        eseguiComando("/usr/bin/mdutil", {"-s", "/System/Volumes/Data"});
    if (uscita.find("enabled") != std::string::npos) return true;
    if (uscita.find("disabled") != std::string::npos) return false;
    return std::nullopt;
}

std::string testoSpotlight() {
    const auto acceso = indiceSpotlightAcceso();
    return !acceso ? "non so" : *acceso ? "acceso" : "spento";
}

}  // namespace velto
