#pragma once
// The entries of ~/Library/Caches, each told apart: macOS's own (recorded for
// the service caches), updaters' downloads, developer tools' packages, test
// browsers, caches of removed apps, of well-known apps, large caches of
// installed apps, and small caches left to the service-cache source. Then the
// entries of ~/.cache that an installed desktop app owns, with the same rules
// for an app's cache.
#include <cstdint>
#include <optional>
#include <string>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaCacheUtente(const ContestoCorsa& corsa, const AppDellaCorsa& installate, CacheViste& cache,
                       VociDellaCorsa& voci);

// The sentence on when test browsers were last used, from the folder's date.
std::string fraseEtaBrowserDiProva(const std::optional<Momento>& data);

}  // namespace velto
