#pragma once
// The per-user cache and temporary folders: the compilers' shared module
// cache, the other caches (to the cache recorder), and the temporary files
// that finished work left behind, in those folders and in app containers.
#include <optional>
#include <string>
#include <vector>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

// macOS's per-user cache folder (the Darwin user cache). Linux has no
// counterpart: ~/.cache is read by the user-cache source (the apps' entries)
// and the tools' source (the rest), each with its own rules; so there is none,
// and the steps that read that folder (the compilers' modules, the service
// caches) skip it.
std::optional<std::string> cartellaCacheDarwin();

void guardaCacheCompilatori(const AppDellaCorsa& installate, CacheViste& cache, VociDellaCorsa& voci);

// The title of the old-temporary-files item for that many files.
std::string titoloTemporaneiVecchi(std::size_t quanti);

}  // namespace velto
