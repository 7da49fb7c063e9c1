#pragma once
// The deep check's search for apps left unused for six months.
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Disinstalla/AppDaTogliere.h"
#include "piattaforma/Orologio.h"

namespace velto {

// One row: "App ferme da 6 mesi" with "nessuna", or with their number and
// what removing them frees. Apps never opened, the user's own and the
// system's never count.
std::vector<RigaRisultato> righeAppFerme(const std::vector<AppDaTogliere>& app, Orologio::Istante adesso);
std::vector<RigaRisultato> righeAppFerme();

}  // namespace velto
