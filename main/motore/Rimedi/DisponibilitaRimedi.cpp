#include "motore/Rimedi/DisponibilitaRimedi.h"

#include <filesystem>
#include <system_error>

#include "motore/Rimedi/TestiRimedi.h"
#include "piattaforma/Luoghi.h"

namespace velto {

std::optional<std::string> motivoNonDisponibile(const std::string& rimedio) {
    // Only systemd-resolved keeps a cache of the system's names here, as the
    // helper knows too: without its folder there is nothing to empty.
    std::error_code ec;
    if (rimedio == "dns" && !std::filesystem::is_directory(luoghi().diSistema(cartellaResolved), ec))
        return std::string(dnsNonQui);
    return std::nullopt;
}

}  // namespace velto
