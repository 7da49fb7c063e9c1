#pragma once
// Turning the chosen items into cleaning steps: which of their paths still
// exist and, for an item left alone this time, why.
#include <set>
#include <string>
#include <vector>

#include "motore/Analisi/Sonde.h"
#include "motore/Analisi/VoceSpazio.h"
#include "motore/Pulizia/PassoPulizia.h"
#include "motore/Pulizia/ProgrammiAperti.h"

namespace velto {

// The steps of the items, ordered by grade, then group, then size (largest
// first). `appAperte` are the lowercased names of the running apps.
std::vector<PassoPulizia> preparaPassiPulizia(const std::vector<VoceSpazio>& voci,
                                              const std::set<std::string>& appAperte,
                                              const ProgrammaAttivo& programmaAttivo = primoProgrammaAttivo);

// The apps that the items need closed and that still run, sorted, spelled as
// in the items; the chat app itself is never listed (it cannot be closed from here).
std::vector<std::string> appAncoraAperte(const std::vector<VoceSpazio>& voci, const std::set<std::string>& appAperte);
std::vector<std::string> appAncoraAperte(const std::vector<VoceSpazio>& voci);

// The lowercased names of the running apps as the open-app checks take them:
// the user's running programs and the desktop-entry apps that run.
std::set<std::string> appAperteDaControllare();

// The size shown beside a step: "da pesare", "più di <size>" or the size.
std::string valorePasso(const VoceSpazio& voce);

}  // namespace velto
