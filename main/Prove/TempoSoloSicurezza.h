#pragma once
// The timed scenario's security variant ("--solo-sicurezza"): the Sicurezza
// page's own check, followed step by step, its result rows and closing sound,
// then on request the findings under a folder moved into quarantine through
// the antivirus page with its two confirmations and the quarantine list
// ("--pagina-quarantena"), or directly ("--quarantena"), or both, each time
// put back. Ends the process with status 0.
#include "Prove/TempoControllaTutto.h"

namespace velto::Prove {

// Runs on after the scenario's opening; never hands control back.
void soloSicurezza(Contesto c);

}  // namespace velto::Prove
