#pragma once
// How the cleaning log titles a cleaning of the space analysis's items.
#include <string_view>

#include "motore/Analisi/GradoControllo.h"

namespace velto {

// Named after the depth of the analysis the items came from: "analisi
// leggera dello spazio", "analisi intermedia dello spazio", "analisi profonda
// dello spazio".
std::string_view titoloPuliziaDelGrado(GradoControllo grado);
// The same for an analysis's depth as it stores it (an unknown text: `intermedio`).
std::string_view titoloPuliziaDelGrado(std::string_view grado);

}  // namespace velto
