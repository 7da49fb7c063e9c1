#pragma once
// The numbers of the Claude chats' reading, in one place, with their units.
#include <cstdint>

namespace velto::limitiClaude {

// A chat is idle after half an hour without activity and below half a percent of one core.
inline constexpr double chatFermaSecondi = 1800;
inline constexpr double cpuFermaPercento = 0.5;
// File history is old after 7 days; a transcript is packed after 14.
inline constexpr double storicoVecchioSecondi = 604800;
inline constexpr double chatDaImpacchettareSecondi = 1209600;
inline constexpr int profonditaStorico = 1;
inline constexpr int profonditaCompagna = 2;
// A chat asked to end is given this long to go, looked at every step; one
// still there afterwards did not close.
inline constexpr double attesaChiusuraSecondi = 5;
inline constexpr double passoAttesaChiusuraSecondi = 0.05;
// A session file is read whole only up to this size.
inline constexpr std::int64_t sessioneMassimaByte = 4 * 1024 * 1024;

// A restore unpacks at most this much: an archive that says more (or an xz
// stream that expands past it) is refused before it can fill the disk.
inline constexpr std::int64_t chatRipristinataMassimaByte = 8ll << 30;

}  // namespace velto::limitiClaude
