#pragma once
// The fixed times of the privacy cleaner and the remedies.

namespace velto::TempiRimedi {

inline constexpr double attesaAiutanteSecondi = 120.0;   // a helper remedy's reply
inline constexpr double lavoroMinimoSecondi = 1.5;       // a working step stays on screen this long
inline constexpr int giroBrowserMs = 2000;               // how often an open privacy page looks for browsers
inline constexpr double riavvioDopoSecondi = 604800.0;   // uptime that suggests a restart (7 days)

}  // namespace velto::TempiRimedi
