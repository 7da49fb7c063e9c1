#pragma once
// Turns the run's four cache tables into items: per-app caches kept outside
// the Cache folder, the small caches of closed or removed apps, the Photos
// analysis cache, macOS's service caches (their parts in use apart) and the
// small caches of open apps. The tables are empty afterwards.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaCacheServizi(const ContestoCorsa& corsa, CacheViste& viste, VociDellaCorsa& voci);

// The explanation of the service-cache item, from the (name shown, bytes)
// totals of the known services, largest first, and the bytes in use.
std::string spiegazioneCacheServizi(const std::vector<std::pair<std::string, std::int64_t>>& totali,
                                    std::int64_t byteInUso);

}  // namespace velto
