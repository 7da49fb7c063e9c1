#pragma once
// The search of the download's rule too slow alone, in a child of its own.
// An arrival child whose download pass runs out of time on a file says so on
// its output (FlussoArrivi's "T\t<place>") and goes on; the watchdog then starts this child
// beside the queue, never in a batch child whose installed verdicts it
// waits for. The child reads the set as every check child reads it (the
// rules already recorded slow switched off), reads the file from before its
// sandbox and cuts the set into parts until the one rule is found. The
// watchdog records it with the set's SHA-256 (RegoleLente), so every later
// child switches it off from the start, and names it where the download's
// rules are named (the rules row, the antivirus log).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Antivirus/RegolePreparate.h"
#include "piattaforma/Processo.h"

namespace velto::RicercaRegolaLenta {

// The child mode: acts only when the arguments are {program,
// "--cerca-regola-lenta", file}; writes "L\t<rule>" when it finds one, and
// ends the process (0).
void principale(const std::vector<std::string>& argomenti);

// Runs the child on `file` with the set handed as the batch children get
// it, and waits: the rule found, already recorded with the set's SHA-256,
// named to this run's rules and in the antivirus log; empty when there is
// none, or no set. `base` names the executable and environment.
std::string cerca(const std::string& file, const ScaricatePerIFigli& scaricate, RichiestaProcesso base);
// The same on a thread of its own, returning at once: one search at a time,
// none for a set a search found nothing in, at most massimeRicerchePerInsieme
// per set in a run. False when none was started.
bool cercaInSfondo(const std::string& file, const ScaricatePerIFigli& scaricate, RichiestaProcesso base);
// Searches started in this run (tests).
std::size_t ricercheAvviate();

}  // namespace velto::RicercaRegolaLenta
