#pragma once
// "--pillola-prova <cartella>": the alert pill tried twice, once over the
// desktop with a sample memory alert and once hanging from a window with a
// sample threat alert. The pill is photographed at three moments after it
// appears, the window underneath once, and "esito.txt" records where the pill
// and the window stood, how many sound cues finished, whether each pill went
// away once closed and how many windows were left. Ends the process.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace velto {
class PillolaAvvisi;
}

namespace velto::Prove {

class ArgomentiProve;

// The report's lines, shared by the trial, the photographer and the pill's button.
using RigheCondivise = std::shared_ptr<std::vector<std::string>>;

// Seconds after the photographer starts at which the pill is photographed
// (times the harness's time scale).
inline constexpr double momentiFinestrellaSecondi[] = {0.04, 0.13, 0.7};

// The dispatcher's entry: true when the switch and its folder were given.
bool avviaPillolaProva(const ArgomentiProve& argomenti);

// The pill's window, when it is one of the app's own windows now.
QWidget* finestraDellaPillola(const PillolaAvvisi& pillola);

// At each moment, when the pill has a window that can be pictured: the picture
// "<nome>-<n>.png" (n from 1) in the folder and one line. A moment already
// past is taken at once. Calls `poi` after the third moment.
void fotografaFinestrella(const std::string& nome, const PillolaAvvisi& pillola, const std::string& cartella,
                          RigheCondivise righe, std::function<void()> poi);

// "<nome> a 0.04 s: finestrella 402×220 in (10, 20)": the moment as planned,
// the window's size and position on the screen (its drawn area, without the
// desktop's frame).
std::string rigaFinestrella(const std::string& nome, double momento, const QWidget& finestra);

}  // namespace velto::Prove
