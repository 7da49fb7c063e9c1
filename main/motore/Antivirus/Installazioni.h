#pragma once
// Two audits of what was added to the machine: what was installed in the last
// thirty days and which installer packages are registered; which system,
// kernel and Safari extensions are active.
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"

namespace velto {

// "Installazioni negli ultimi 30 giorni" when an install history can be read
// (the package manager's log, and the macOS one where it is read), then "Pacchetti installati non di Apple"
// where the other system's package tool runs.
std::vector<ControlloMac> installazioniRecenti();

// "Estensioni di sistema attive", "Estensioni del kernel non di Apple", "Estensioni di Safari", each only
// where the other system's tool that lists them runs: none of them exists on Linux.
std::vector<ControlloMac> estensioniDiSistema();

}  // namespace velto
