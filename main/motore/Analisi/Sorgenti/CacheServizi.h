#pragma once
// Turns the run's cache tables into items: per-app caches kept outside the
// Cache folder, the small caches of closed or removed apps (their parts in
// use apart) and the small caches of open apps. The tables are empty afterwards.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaCacheServizi(const ContestoCorsa& corsa, CacheViste& viste, VociDellaCorsa& voci);

}  // namespace velto
