#pragma once
// The thresholds of the safe-junk search, inclusive, in the units their names say.
#include <cstdint>

namespace velto::LimitiSpazzatura {

inline constexpr double giorniLogVecchio = 7.0;
inline constexpr double giorniCrashVecchio = 1.0;
inline constexpr double giorniAggiornamentoFermo = 2.0;
inline constexpr double giorniCacheFerma = 1.0 / 24.0;   // one hour
inline constexpr std::int64_t byteMinimiVoce = 1'000'000;
inline constexpr double secondiInUnGiorno = 86400.0;

}  // namespace velto::LimitiSpazzatura
