#pragma once
// Large apps that show no sign of use for half a year.
#include <optional>
#include <string>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {


void guardaAppInutilizzate(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci);

// The newest trace of use of the app at `app` (its search-index date, its
// preference, support, cache, web-storage and saved-state files, now when it runs).
std::optional<Momento> ultimaTracciaDiUso(const ContestoCorsa& corsa, const AppDellaCorsa& installate, const std::string& app,
                                          const std::string& identificatore);

// "usata l'ultima volta intorno al 3 giugno 2026".
std::string testoUltimoUso(const Momento& data);

}  // namespace velto
