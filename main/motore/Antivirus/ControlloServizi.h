#pragma once
// What starts by itself at login or boot: the signature of each entry's
// program, and the tricks that malware for the Mac uses to come back.
#include <utility>
#include <vector>

#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/FirmaMac.h"

namespace velto {

struct EsitoControllo {
    std::vector<ControlloMac> righe;
    std::vector<TrovatoAntivirus> trovati;
};

// The rows of "Servizi all'avvio" and one finding per suspicious entry, for
// these entries and their programs' verdicts (same order).
EsitoControllo giudicaServizi(const std::vector<ControlliMac::Servizio>& servizi, const std::vector<FirmaMac>& firme,
                              bool macDelProprietario);

// Reads the entries and their programs' signatures and judges them.
EsitoControllo controllaServiziAllAvvio();

}  // namespace velto
