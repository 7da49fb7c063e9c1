#pragma once
// Staging that goes through the product's own jobs: their answers come back
// on the event loop, which turns here until they are in.
#include <functional>
#include <string>

class QWidget;

namespace velto::Prove {

// Turns the event loop until `fatto` answers true or `massimoMs` of real time
// have passed; true when `fatto` was reached.
bool giraFinche(const std::function<bool()>& fatto, int massimoMs = 30000);

// How long a view may take to settle before a picture or a reading of it: a
// loaded machine's time, never scaled down with the harness's pauses.
inline constexpr int attesaVistaFermaMs = 45000;
// Turns the loop until `vista` is still (VistaFerma.h) and `manca` answers
// nothing (else it says what the view waits for). A
// view that does not settle in time is no picture: the line
// "FERMA: <nome> non si è fermata in N s: <why>" goes to the standard error
// and the process ends with status 3.
void aspettaFermaOEsci(const QWidget& vista, const std::string& nome, const std::function<std::string()>& manca = {});
// The same wait and the same end for what no single view shows (the
// monitor's readings, the screen itself): the loop turns until `manca`
// answers nothing.
void aspettaOEsci(const std::string& nome, const std::function<std::string()>& manca);
// The end of a wait that failed: the "FERMA" line, then status 3.
[[noreturn]] void nonSiEFermata(const std::string& nome, const std::string& motivo);

}  // namespace velto::Prove
