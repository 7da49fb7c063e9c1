#pragma once
// The rules updater: fetches the newest Elastic rules for macOS through
// GitHub, proves them (git digests, size, no includes, a plausible count, a
// trial compile in a child) before replacing the installed file, updates the
// extension list, records both in the state file and reports one line each.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Antivirus/CartellaRegole.h"

namespace velto::RegoleAggiornate {

// Blocking (network and a child process); one run at a time in the process,
// a second caller waits for the first. Never throws.
std::vector<std::string> aggiornaTutto();
// The daily run that the main window starts: aggiornaTutto on a thread of its
// own, its lines discarded (they are in the state file and the log), then
// `dopo` on that thread.
void aggiornaTuttoInSfondo(std::function<void()> dopo = {});
// The Elastic line, or an Errore; the state changes in place only on success.
std::string aggiornaElastic(Stato& stato);

// True when a line begins, after any blanks, with "include" and a blank.
bool haInclude(std::string_view testo);
// The rule count of the plausibility check for a previous count (none known: 0).
bool contoPlausibile(std::size_t nuove, std::size_t prima);

// Runs this program's `--verifica-regole` child on the file; true when it
// exits 0 and prints "ok". No time-out of its own.
bool verificaRegoleInFiglio(const std::string& percorso);

}  // namespace velto::RegoleAggiornate
