#pragma once
// The pictures of the app as a whole ("--foto-finali" folder): the big window
// on its general-check page, its sidebar strip and the menu-bar panel, light
// then dark, as the app stands at start-up. The process then ends with status 0.
#include <string>

namespace velto::Prove {

class ArgomentiProve;

// The sidebar's share of the probe window: its left 300 of 1200 points.
inline constexpr int larghezzaBarraPunti = 300;

void fotografaFinali(const std::string& cartella);

// The dispatcher's entry: true when a folder follows the switch and the tour started.
bool avviaFotoFinali(const ArgomentiProve& a);

}  // namespace velto::Prove
