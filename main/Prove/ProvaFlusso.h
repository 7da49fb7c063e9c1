#pragma once
// The general-check tour ("--prova-flusso" folder [depth word]): one whole
// check at the depth named on the command line, timed, then pictures of the
// report and of the three section pages in the states a user passes through,
// light first and a shorter series dark. "stato.txt" collects the timing
// line, the controller's state after each picture and whether the window was
// in view. The process then ends with status 0.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Analisi/GradoControllo.h"
#include "motore/Analisi/VoceSpazio.h"

namespace velto {
class MotoreControlli;
}

namespace velto::Prove {

class ArgomentiProve;

// A check that never reaches its report holds the tour no longer than this (real time).
inline constexpr double attesaMassimaFlussoSecondi = 480;

// "Leggero", "Intermedio", "Profondissimo".
std::string_view etichettaGradoFlusso(GradoControllo grado);
// "controllo Leggero: 12 s" (whole seconds, the fraction dropped).
std::string rigaTempoFlusso(GradoControllo grado, double secondi);
// "chiaro 0-resoconto: fase resoconto, inizio ["sicurezza", "spazio"], spazio scelta".
std::string rigaStatoFlusso(std::string_view aspetto, std::string_view base, const MotoreControlli& c);
// The chosen items whose app is not among the apps still open (exact names).
std::set<std::string> scelteSenzaAppAperte(const std::vector<VoceSpazio>& scelte,
                                           const std::vector<std::string>& ancoraAperte);
// Starts the whole check and hands on its timing line once the controller is
// at the report, or once the limit has passed; a controller already at the
// report starts nothing and gives 0 s.
void misuraControlloIntero(MotoreControlli& c, GradoControllo grado, std::function<void(std::string riga)> fine);
// The depth: the first depth word anywhere in the list, else intermedio.
GradoControllo gradoDelFlusso(const ArgomentiProve& a);

// The tour; it never returns to a caller that waits for it.
void provaFlusso(const std::string& cartella, GradoControllo grado);

// The dispatcher's entry: true when a folder follows the switch and the tour started.
bool avviaProvaFlusso(const ArgomentiProve& a);

}  // namespace velto::Prove
