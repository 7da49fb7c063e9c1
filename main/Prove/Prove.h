#pragma once
// The harness's dispatcher: reads the switches of the command line and starts
// the chosen self-test, tour or probe. The chain is tested in a fixed order,
// whatever the order on the command line; the first entry that starts
// something ends the search. The product's start-up filter keeps every one of
// these switches away from the shipped program.
#include <optional>
#include <string>

namespace velto::Prove {

class ArgomentiProve;

// The launch body's call: true when a mode started (or a synchronous one ran
// and ended the process), so the launch stops; false when no switch matched.
bool eseguiProve();
bool eseguiProve(const ArgomentiProve& argomenti);

// The parts of the chain, in their order.
bool eseguiProveEstetica(const ArgomentiProve& argomenti);
bool eseguiTabellaProveEstetica(const ArgomentiProve& argomenti);
bool eseguiProveSicurezza(const ArgomentiProve& argomenti);
bool eseguiTabellaProve(const ArgomentiProve& argomenti);

// The process entry's call, before any child mode.
void primaDeiFigli();

}  // namespace velto::Prove
