#pragma once
// The cache folders inside the Flatpak apps' own folders, ~/.var/app/<id>,
// each handed to the cache recorder under the name of the app it belongs to.
// The other system's app containers are no place of this one: never read.
#include <string>
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

// A folder that is a link is never entered.
void guardaContenitori(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache);

}  // namespace velto
