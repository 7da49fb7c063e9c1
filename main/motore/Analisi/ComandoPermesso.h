#pragma once
// The maintenance commands a cleaning may run. Only the exact shapes that the
// analysis offers are admitted (Homebrew's cleanup, and erasing or deleting a
// simulator or a simulator runtime by its identifier), always as a program
// with arguments, never through a shell.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velto {

struct ComandoAmmesso {
    std::string programma;              // the macOS path, resolved under the system root
    std::vector<std::string> argomenti;
};

// True for the one identifier shape a simulator command may carry, a UUID:
// no blank, no "/", never a word such as "all" that would reach every device.
bool identificativoSimulatore(const std::string& testo);

// The program and its arguments when the text has an allowed shape (words
// split at spaces, empty ones dropped); nothing otherwise.
std::optional<ComandoAmmesso> comandoAmmesso(const std::string& testo);

// Runs the command when it is allowed: (exited with 0, what it printed on its
// output and error). A refused command gives (false, "comando non previsto");
// an empty text (false, "").
std::pair<bool, std::string> eseguiComandoPermesso(const std::string& testo);

}  // namespace velto
