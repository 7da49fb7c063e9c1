#pragma once
// "--sonda-trascina" folder: the probe window slides sideways under nine
// configurations (still, moving, readings paused, no shadow, glass changes,
// smallest and large size), each measured 6 s, in two laps; "trascina.md" in
// the folder gains a row after each measurement. Ends the process.
#include <string>

class QScreen;

namespace velto::Prove {

class ArgomentiProve;

// The display server's process number as text: the first of the servers
// that draw Linux desktops that `pgrep` finds; empty when none runs.
std::string pidServerGrafico();
// "Schermo: 1920×1080 a 60 Hz, scala 1.0"; zeros without a screen.
std::string rigaSchermoTrascina(const QScreen* schermo);
// "| **giro N** | | | | | | | | |"
std::string rigaGiro(int n);

void sondaTrascina(const std::string& cartella);
bool avviaSondaTrascina(const ArgomentiProve& a);

}  // namespace velto::Prove
