#pragma once
// "--sonda-occupato" folder seconds: the probe window stands still while the
// main loop's busy time and the window's frames are measured; one row per run
// joins the table "occupato.md" in the folder (labelled by VELTO_SONDA), so
// that runs of several builds make one comparison. Ends the process.
#include <string>

namespace velto::Prove {

class ArgomentiProve;
struct Ritardi;
struct GiriDelCiclo;

inline constexpr const char* intestazioneOccupato =
    "| variante | occupato ms | giro più lungo ms | giri oltre 16 ms | ms al secondo | fotogrammi in ritardo | "
    "tempo perso ms |\n|---|---|---|---|---|---|---|\n";

// The row of one run; "ms al secondo" over the seconds asked for (0 for none).
std::string rigaOccupato(const std::string& etichetta, const GiriDelCiclo& giri, double secondi,
                         const Ritardi& ritardi);

void sondaOccupato(const std::string& cartella, double secondi);
bool avviaSondaOccupato(const ArgomentiProve& a);

}  // namespace velto::Prove
