#pragma once
// The pictures of the Space page and of its disk map ("--foto-mappa" folder):
// a fixed sample analysis put in place, the page on its start, then the map
// opened on that analysis, light then dark. The process then ends with status 0.
#include <string>

#include "motore/Analisi/AnalisiSpazio.h"

namespace velto::Prove {

class ArgomentiProve;

// The sample: a 460 GiB disk with 208 GiB free and six measured places, each
// one the map's first level knows and far above its 100 MiB threshold.
AnalisiSpazio analisiDellaMappa();

void fotografaMappa(const std::string& cartella);

// The dispatcher's entry: true when a folder follows the switch and the tour started.
bool avviaFotoMappa(const ArgomentiProve& a);

}  // namespace velto::Prove
