#pragma once
// How the cleaning log titles a cleaning of the space analysis's items.
#include <string_view>

#include "motore/Analisi/GradoControllo.h"

namespace velto {

// Named after the depth of the analysis the items came from, by the depth's
// own name: "analisi leggera dello spazio", "analisi intermedia dello spazio",
// "analisi profondissima dello spazio".
std::string_view titoloPuliziaDelGrado(GradoControllo grado);
// The title that logs written before the depths had their names gave to every
// cleaning of an analysis; still read as one.
inline constexpr std::string_view titoloPuliziaDiPrima = "analisi profonda dello spazio";
// The same for an analysis's depth as it stores it (an unknown text: `intermedio`).
std::string_view titoloPuliziaDelGrado(std::string_view grado);

}  // namespace velto
