#pragma once
// The numbers of the sources of system caches, logs, leftovers, bins,
// and unused apps, in one place.
#include <cstdint>

namespace velto::limiti {

inline constexpr double secondiGiorno = 86400;

// System caches: a cleaning newer than this is "recent".
inline constexpr double puliziaRecenteSecondi = 604800;
// Dates read from stored notes are believed within this many seconds of 1970 (about 3000 years).
inline constexpr double dataMassimaSecondi = 1e11;

// Logs: the user's app logs and crash reports from a day (the system's follow
// the helper's rule, ListeAiutante::etaRapportiSecondi).
inline constexpr double etaLogGiorni = 1;

// Installation leftovers: old from 7 whole days; shared folders offered from 200 MiB.
inline constexpr std::int64_t etaAvanziGiorni = 7;
inline constexpr std::int64_t sogliaCondivisaByte = 209715200;

// Unused apps: no trace for 180 days, offered from 100 MiB.
inline constexpr std::int64_t appInutilizzataGiorni = 180;
inline constexpr std::int64_t sogliaAppByte = 104857600;

}  // namespace velto::limiti
