#pragma once
// The maintenance commands a cleaning may run. Only the exact shape that the
// analysis offers is admitted (Homebrew's cleanup), always as a program with
// arguments, never through a shell.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velto {

struct ComandoAmmesso {
    std::string programma;              // the program's path, resolved under the system root
    std::vector<std::string> argomenti;
};

// The program and its arguments when the text has an allowed shape (words
// split at spaces, empty ones dropped); nothing otherwise.
std::optional<ComandoAmmesso> comandoAmmesso(const std::string& testo);

// Runs the command when it is allowed: (exited with 0, what it printed on its
// output and error). A refused command gives (false, "comando non previsto");
// an empty text (false, "").
std::pair<bool, std::string> eseguiComandoPermesso(const std::string& testo);

}  // namespace velto
