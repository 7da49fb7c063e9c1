/*
 * Reads the index state from the words mdutil prints and turns it into the card's text, running
 * the tool only when it exists.
 */
#include "motore/Rimedi/StatoSpotlight.h"

#include <filesystem>
#include <system_error>

#include "motore/Rimedi/TestiRimedi.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"

namespace velto {

std::optional<bool> indiceSpotlightAcceso() {
    const std::string uscita = eseguiComando(strumentoIndiceSpotlight, {"-s", "/System/Volumes/Data"});
    // "disabled" does not contain "enabled", so this test cannot mistake one for the other.
    if (uscita.find("enabled") != std::string::npos) return true;
    if (uscita.find("disabled") != std::string::npos) return false;
    return std::nullopt;
}

std::string testoSpotlight() {
    std::error_code ec;
    // An error while looking counts as a missing tool.
    if (!std::filesystem::exists(luoghi().diSistema(strumentoIndiceSpotlight), ec)) return spotlightNonEsisteQui;
    const auto acceso = indiceSpotlightAcceso();
    return !acceso ? spotlightNonSo : *acceso ? spotlightAcceso : spotlightSpento;
}

}  // namespace velto
