#pragma once
// The entry of the scan child: the scan driver, then the archive check, then
// one result line on its private standard output, and the end of the process.
// SIGTERM asks it to stop; it never kills it.
#include <functional>
#include <optional>
#include <string_view>

#include "motore/Antivirus/DriverScansione.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto::ScansioneFiglia {

// The stop: the scan's flag, the lock-free flag of the folder walks, and the
// deep checks' system read when one is still undecided.
void fermaScansione(ScansioneAntivirus& scansione);

// The driver and, unless the scan was stopped, the archive check merged into
// its result (findings not already there, and its row last).
std::optional<EsitoAntivirus> scansionaConArchivi(ScansioneAntivirus& scansione,
                                                  const std::function<void(std::string_view)>& scriviRiga,
                                                  const MondoScansione& mondo = {});

// The child's whole life; ends the process with status 0.
[[noreturn]] void principale(ModoAntivirus modo);

}  // namespace velto::ScansioneFiglia
