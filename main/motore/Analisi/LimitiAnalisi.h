#pragma once
// The numbers the space engine is built around, in one place: its tools, and
// the run itself (progress fractions, waits and thresholds of the driver, the
// measurers and the disk-map child).
#include <cstddef>
#include <cstdint>

#include "motore/Sistema/LimitiSistema.h"

namespace velto::limiti {

// Chunk read at a time when fingerprinting a file, and the prefix that first
// tells duplicate candidates apart.
inline constexpr std::int64_t pezzoImprontaByte = 4194304;
inline constexpr std::int64_t prefissoImprontaByte = 16777216;

// Time limits of the system tools the sources run.
inline constexpr double attesaBrewSecondi = 120;

// Remembered sizes are reused for a day at most.
inline constexpr double validitaMisureSecondi = 86400;

// The run itself.

inline constexpr std::int64_t mebibyte = 1048576;
inline constexpr std::int64_t gibibyte = 1073741824;

// The driver's waits.
inline constexpr double attesaMisureFetteSecondi = 0.25;
inline constexpr double attesaAiutanteSecondi = 300;

// Progress of the final wait: from 0.93, creeping by at least 0.002, never past 0.965.
inline constexpr double avanzamentoMisure = 0.93;
inline constexpr double ampiezzaMisure = 0.035 * 0.5;
inline constexpr double passoMinimoAvanzamento = 0.002;
inline constexpr double avanzamentoMassimoMisure = 0.965;

// Items below this counted size are not worth showing.
inline constexpr std::int64_t sogliaVoceByte = mebibyte;
// App data: a container folder from 500 MiB, an app from 2 GiB.
inline constexpr std::int64_t sogliaContenitoreByte = 524288000;
inline constexpr std::int64_t sogliaDatoAppByte = 2147483648;

// A loose file of the disk map gets its own entry from 100 MiB.
inline constexpr std::int64_t sogliaNodoMappaByte = 104857600;

// The look for Intel code reads this much of an executable of at least this size.
inline constexpr std::int64_t testaEseguibileByte = 264;
inline constexpr std::int64_t eseguibileMinimoByte = 4096;

// A command text longer than this is never one of the allowed shapes.
inline constexpr std::size_t caratteriMassimiComando = 200;

}  // namespace velto::limiti
