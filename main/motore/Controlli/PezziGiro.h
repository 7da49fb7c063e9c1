#pragma once
// What the pieces of the check's tour decide before they draw: which
// protection is being checked, how each of the protection dots looks and
// what it says, and how much of a busy app's bar of dots its processor share
// fills. Pure functions, tested without a display.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Finestra/TitoliPagine.h"

namespace velto {

// One name per protection row, in the rows' order.
inline constexpr std::array<std::string_view, quanteProtezioni> nomiProtezioni{"Sistema", "Cifratura", "Firewall", "Regole"};

// The protection being checked: the share of the section's progress it has
// reached while it runs live (none from progress 1 on); the first one while a
// live section has no rows yet; none otherwise.
std::optional<int> protezioneInControllo(const StatoControllo& stato, bool viva, bool senzaRighe);

enum class CasoProtezione { inControllo, aPosto, daGuardare, ignota };
// Protection `i` with `d` being checked and the rows read by position.
CasoProtezione casoProtezione(int i, std::optional<int> d, const std::vector<RigaRisultato>& righe);
// Under the name: the row's value, "controllo…" while checked, else a blank.
std::string valoreProtezione(int i, std::optional<int> d, const std::vector<RigaRisultato>& righe);
// The value asks attention when the protection's row is not at `bene`.
bool valoreInSegnale(int i, const std::vector<RigaRisultato>& righe);
// How far the dot being checked leans to the signal colour at `t` seconds.
double pulsazioneProtezione(double t);

// Beside the number of active protections, in agreement with it: "protezione
// attiva su 4" for one, "protezioni attive su 4" otherwise (also for none known).
std::string unitaProtezioni(std::optional<int> attive);

// A busy app's bar: 30 dots, filled by its processor share, whole from 100 % up.
inline constexpr int puntiniAppOccupata = 30;
double pieniAppOccupata(double cpuPercento);

}  // namespace velto
