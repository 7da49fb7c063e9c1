#pragma once
// Installers, disk images, scripts and apps that arrived in the last thirty
// days in Downloads and on the Desktop: where each came from, and which
// downloads lost the quarantine mark.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// What the system recorded on a file about its download.
struct FontiProvenienza {
    // The addresses recorded, the download's own first.
    std::function<std::vector<std::string>(const std::string&)> indirizzi;
    // The quarantine mark's size; nothing when the system keeps no such mark.
    std::function<std::optional<std::int64_t>(const std::string&)> segno;
};
// The system's own records.
FontiProvenienza fontiDiSistema();

// The host of the first recorded address that is a URL with a host.
std::optional<std::string> sitoDiProvenienza(const std::string& percorso,
                                             const FontiProvenienza& fonti = fontiDiSistema());

// The rows of "File scaricati": always the first, the second only for
// downloads without the quarantine mark.
std::vector<ControlloMac> controllaScaricati(const FontiProvenienza& fonti = fontiDiSistema());

}  // namespace velto
