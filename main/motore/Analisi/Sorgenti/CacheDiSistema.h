#pragma once
// The caches of the system that only the administrator may empty, and the
// note the cleaning leaves of the last time they were emptied.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Analisi/Momento.h"
#include "motore/Analisi/StatoCorsa.h"

namespace velto {

class Impostazioni;

// (system path as the helper knows it, name shown), in the helper's order.
const std::vector<std::pair<std::string, std::string>>& cacheDiSistema();

// At most one item, appended directly so that it shows however small it is.
void guardaCacheDiSistema(const ContestoCorsa& corsa, VociDellaCorsa& voci);

struct PuliziaCacheDiSistema {
    std::int64_t byte = 0;
    Momento data;
};
// The note under "cacheDiSistemaUltimaPulizia": two finite numbers or nothing.
std::optional<PuliziaCacheDiSistema> leggiPuliziaCacheDiSistema(const Impostazioni& impostazioni);
std::optional<PuliziaCacheDiSistema> leggiPuliziaCacheDiSistema();
// " L'ultima volta, il 16/12, erano 1,2 GB."
std::string frasePuliziaCacheDiSistema(const PuliziaCacheDiSistema& nota);

// How long a source waits for the helper's sizes (30 s; tests shorten it).
double attesaPesiSistemaSecondi();
void impostaAttesaPesiSistema(std::optional<double> secondi);

// True when `percorso` is not a reserved folder and opens as a directory.
bool cartellaApribile(const std::string& percorso);

}  // namespace velto
