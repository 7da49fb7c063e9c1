#pragma once
// The per-user cache and temporary folders: the compilers' shared module
// cache, the other caches (to the cache recorder), and the temporary files
// that finished work left behind, in those folders and in app containers.
#include <string>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaCacheCompilatori(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache,
                            VociDellaCorsa& voci);

// The title of the old-temporary-files item for that many files.
std::string titoloTemporaneiVecchi(std::size_t quanti);

}  // namespace velto
