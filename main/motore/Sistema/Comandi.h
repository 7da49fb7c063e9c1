#pragma once
// The one way the program runs a system tool and reads what it prints: the
// executable by absolute path (under the system root), arguments as a list,
// standard output and error in one text, never through a shell.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velto {

struct EsitoComando {
    std::int32_t stato = -1;  // -1: the tool did not start, and `uscita` is empty
    std::string uscita;       // UTF-8, invalid sequences replaced by U+FFFD
};

// Runs the tool until it ends and returns its output ("" when it cannot start).
std::string eseguiComando(const std::string& percorso, const std::vector<std::string>& argomenti);
// The same run, with the termination status.
EsitoComando eseguiComandoConEsito(const std::string& percorso, const std::vector<std::string>& argomenti);
// A run bounded in time: when the limit passes, the tool's whole process group
// is stopped and what it printed so far is returned with status -1.
// `ambiente` ("NAME=value") replaces those variables of this process's own
// environment for the tool ("LC_ALL=C" for the words a reader looks for).
EsitoComando eseguiComandoEntro(const std::string& percorso, const std::vector<std::string>& argomenti,
                                std::chrono::milliseconds limite, const std::vector<std::string>& ambiente = {});

}  // namespace velto
