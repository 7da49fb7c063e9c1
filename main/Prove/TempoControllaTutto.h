#pragma once
// "--tempo-controlla-tutto <log>": the general check driven as a user would,
// inside a normally launched app, with a timed log (seconds and memory on
// every line) and named photos of the window. Three variants share the frame:
// the whole check with its report, choices and closing; the whole check
// stopped with «Ferma» ("--ferma-dopo" seconds); the security section alone
// ("--solo-sicurezza", with optional quarantine moves). Photos go to the folder
// of "--foto-giro" when given.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Prove/AnnotaTempo.h"
#include "Prove/ArgomentiProve.h"
#include "motore/Antivirus/ElementoQuarantena.h"

class QWidget;

namespace velto {
class MotoreControlli;
class StatoAntivirus;
}  // namespace velto

namespace velto::Prove {

// The app's shared check and antivirus, which the scenario drives as the pages do.
MotoreControlli& controlli();
StatoAntivirus& antivirus();
// Whether something is at the path now (a file manager's test, links followed).
bool esiste(const std::string& percorso);

// What every step of the scenario shares.
struct ContestoTempo {
    std::vector<std::string> righe;
    std::chrono::steady_clock::time_point inizio;   // reset when a check is pressed
    std::string log;
    ArgomentiProve argomenti;
    std::optional<std::string> cartellaFoto;

    void annota(const std::string& testo) { annotaTempo(testo, righe, inizio, log); }
    void foto(const std::string& nome) const;
};
using Contesto = std::shared_ptr<ContestoTempo>;

// The dispatcher's call during launch: starts the scenario when the switch has
// its log path, and returns at once; the launch goes on either way.
void avviaTempoControllaTutto(const ArgomentiProve& argomenti);

// A PNG "<cartella>/<nome>.png" of the app's window (the big window, else the
// first visible window with a title bar); nothing without a folder or a window.
void fotografaFinestra(const std::string& nome, const std::optional<std::string>& cartella);
// The app's visible windows that the scenario photographs and closes: the big
// window and every window with a title bar.
std::vector<QWidget*> finestreConTitolo();

// The longest the scenario waits for the app to settle or for a move to end,
// in real time whatever the scale: past it the scenario says so and goes on.
inline constexpr double attesaMassimaTempoSecondi = 240;
// Tests `fatto` at once and then after every pause of `passoSecondi`, until it
// holds (`poi(true)`) or the bound has passed (`poi(false)`).
void aspettaFinche(std::function<bool()> fatto, double passoSecondi, std::function<void(bool)> poi);
// Puts the items back one after the other, telling each outcome (nothing: back) before the next starts.
void rimettiUnoAllaVolta(std::vector<ElementoQuarantena> elementi,
                         std::function<void(const ElementoQuarantena&, const std::optional<std::string>&)> esito,
                         std::function<void()> poi);
// The end of every variant: status 0, without the app's own termination.
[[noreturn]] void esciDalloScenario();

}  // namespace velto::Prove
