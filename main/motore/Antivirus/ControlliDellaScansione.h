#pragma once
// The system checks that the scan driver runs after its file phase, reached
// through one table so that the driver does not depend on how each check is
// built. A check that this build does not carry is left empty: the driver then
// skips it, as it skips a check that found nothing.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/ControlloServizi.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "motore/Antivirus/ScansioneAntivirus.h"

namespace velto {

struct ControlliDellaScansione {
    // Fingerprints in the hash registry: the scan's files, the paths already
    // found, the progress, the programs of the whole-disk walk, the budget.
    std::function<EsitoImpronte(const std::vector<std::string>&, const std::set<std::string>&,
                               const AvanzamentoScansione&, const std::vector<std::string>&, std::size_t,
                               ScansioneAntivirus&)>
        impronte;
    std::function<std::vector<ControlloMac>()> firmeDelleApp;
    std::function<EsitoControllo()> serviziAllAvvio;
    std::function<EsitoControllo()> nascondigli;
    std::function<std::vector<ControlloMac>()> configurazioni;
    std::function<std::vector<ControlloMac>()> scaricati;
    // The deep rows of a whole-disk scan.
    std::function<std::vector<ControlloMac>()> installazioniRecenti;
    // The running programs outside the system folders (candidates for the file list).
    std::function<std::vector<std::string>()> programmiInEsecuzione;
};

// The checks of this build, as the scan child runs them.
const ControlliDellaScansione& controlliDellaScansione();

}  // namespace velto
