#pragma once
// The numbers the space engine's tools are built around, in one place.
#include <cstdint>

namespace velto::limiti {

// Chunk read at a time when fingerprinting a file, and the prefix that first
// tells duplicate candidates apart.
inline constexpr std::int64_t pezzoImprontaByte = 4194304;
inline constexpr std::int64_t prefissoImprontaByte = 16777216;

// Time limits of the system tools the sources run.
inline constexpr double attesaTmutilSecondi = 15;
inline constexpr double attesaSimctlSecondi = 20;
inline constexpr double attesaBrewSecondi = 120;

// Smallest file or package the iCloud source offers for lightening.
inline constexpr std::int64_t sogliaICloudByte = 1048576;
// Depth of the dates read inside an iCloud package.
inline constexpr int profonditaDataPacchetto = 2;

// Remembered sizes are reused for a day at most.
inline constexpr double validitaMisureSecondi = 86400;

}  // namespace velto::limiti
