#pragma once
// What the tidy-up's work and end screens work out before they draw: how much
// of the work is done, the bytes freed as measured before and after, the free
// space in words, the before-and-after rows, and the dots that count the
// freed gigabytes. Pure functions, tested without a display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/PassiVelto.h"
#include "motore/Controlli/Riordino.h"

namespace velto {

// Lines done or skipped over all lines; half when there are none yet.
double frazioneFatta(const std::vector<PassoVelto>& passi);

// The bytes freed: what the run's cleaning took away, never the change of the
// free space (other programs write meanwhile). A run measured before and after
// without a cleaning freed nothing; unknown while a measure is still missing.
std::optional<std::int64_t> byteLiberati(const std::optional<MisuraMac>& prima, const std::optional<MisuraMac>& dopo,
                                         const std::optional<std::int64_t>& liberatoAdesso);
// "120 GB" below 2 TB, "2,4 TB" / "2 TB" from there.
std::string scriviSpazioLibero(std::int64_t byte);
// "GB liberati", or just "liberati" without a count or a unit.
std::string etichettaLiberati(const std::optional<std::int64_t>& byte);

// One dot per gigabyte counted, 1 to 12 of them.
int puntiniLiberati(double conta);
// How far dot `i` is filled while the count stands at `v` dots (0…1).
double riempimentoPuntino(double v, int i);

// A before-and-after row: "35% → 40%", "35% → …", "–"; green when the after is not above the before.
std::string testoPrimaDopo(const std::optional<double>& prima, const std::optional<double>& dopo);
bool primaDopoInVerde(const std::optional<double>& prima, const std::optional<double>& dopo);

// The end's headline: "velto" only when nothing of the outcome failed.
const char* titoloFine(const EsitoRiordino& esito);

// What the security line of the work says when it has no steps.
std::string testoSicurezzaAlLavoro(bool sposto, bool sceltiOEsito);

}  // namespace velto
