#pragma once
// The apps the panel's rest and free-memory actions offer, built from the
// last reading pass: each app row with a path becomes a running app whose
// main process is the group's oldest.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "motore/Monitor/DaNonToccare.h"
#include "motore/Monitor/VoceApp.h"
#include "piattaforma/Processi.h"

namespace velto {

struct AppDaChiudere;

namespace Candidate {
inline constexpr double cpuMinimaPercento = 0.3;
inline constexpr double bonusBloccata = 1000;
inline constexpr std::size_t quanteAlPiu = 8;
// Never offered: this app, the desktop's own shell and file manager, the assistant.
const std::set<std::string>& esclusi();
}  // namespace Candidate

// The running apps of the rows that have a path and at least one live process.
std::vector<AppInEsecuzione> appInEsecuzioneDa(const std::vector<VoceApp>& righe,
                                              const std::map<std::string, std::vector<int>>& gruppiPid,
                                              const TabellaProcessi& tabella);

// The candidate list for the rest action (`perProcessore`) or the free-memory action.
std::vector<AppDaChiudere> trovaCandidate(bool perProcessore, const std::vector<VoceApp>& ultimeApp,
                                          const std::vector<AppInEsecuzione>& inEsecuzione,
                                          const std::set<int>& bloccate);

}  // namespace velto
