#pragma once
// The small steps the picture tours share: polling a state until it is
// reached or a real-time deadline passes, the appearance word of a file name,
// and the tour's end.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace velto::Prove {

class ArgomentiProve;

// A tour's start: when a folder follows the switch, the tour runs once the
// launch has returned, on a folder created with its missing parents (an error
// is ignored: the writes then fail silently); true when it started.
bool avviaGiroInCartella(const ArgomentiProve& a, std::string_view interruttore,
                         std::function<void(const std::string& cartella)> giro);

// Looks at `fatto` now and every `passoSecondi` (on the run's time scale)
// until it answers true or the deadline, real time and unscaled, has passed;
// then calls `poi`. Without a deadline it waits as long as it takes.
void aspettaFinche(std::function<bool()> fatto, double passoSecondi,
                   std::optional<std::chrono::steady_clock::time_point> scadenza, std::function<void()> poi);
// Now plus the seconds, on the clock `aspettaFinche` reads.
std::chrono::steady_clock::time_point fraSecondi(double secondi);

// "chiaro" or "scuro": the appearance word of the pictures' names.
std::string parolaAspetto(bool scuro);

// The window's picture on its shadow canvas, written as base-chiaro.png or
// base-scuro.png in the folder, once the window holds still (GiraFinche.h:
// a window that does not ends the tour); nothing when it cannot be taken or
// written.
void fotoDelGiro(const QWidget* finestra, const std::string& cartella, const std::string& base, bool scuro);

// A tour's end: what is buffered goes out, then the process ends with status 0.
[[noreturn]] void fineGiro();

}  // namespace velto::Prove
