#pragma once
// The cache folders inside the user's app containers and group containers,
// each handed to the cache recorder under the name of the app it belongs to.
#include <string>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

// Also a Flatpak app's own folder, ~/.var/app/<id>, whose "cache" stands where
// a container's caches do; a folder that is a link is never entered.
void guardaContenitori(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache);

// The name a group container's cache is recorded under: without "group." or
// a developer team prefix, except Apple's own groups, which keep their whole name.
std::string nomeDelGruppo(const std::string& nome);

}  // namespace velto
