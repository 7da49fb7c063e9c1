#pragma once
// The numbers of the sources of logs, bins and unused apps, in one place.
#include <cstdint>

namespace velto::limiti {

inline constexpr double secondiGiorno = 86400;

// Logs: the user's app logs and crash reports from a day (the system's follow
// the helper's rule, ListeAiutante::etaRapportiSecondi).
inline constexpr double etaLogGiorni = 1;

// Unused apps: no trace for 180 days, offered from 100 MiB.
inline constexpr std::int64_t appInutilizzataGiorni = 180;
inline constexpr std::int64_t sogliaAppByte = 104857600;

}  // namespace velto::limiti
