#pragma once
// Which programs run right now, as the cleaning checks need it: the names of
// the user's running apps, and whether one of the programs that use an item
// is at work.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {

// The lowercased executable names of the processes that run now (all users'
// when `soloMiei` is false). Kernel threads have none and are left out.
std::set<std::string> nomiProgrammiInCorso(bool soloMiei);

// The lowercased names of the user's running programs: the stand-in for the
// regular apps of the desktop (a process does not say here whether it has windows).
std::set<std::string> nomiAppAperte();

// The first of `nomi`, spelled as given, whose lowercased form is the name of
// a running program; nothing when none runs.
std::optional<std::string> primoProgrammaInUso(const std::vector<std::string>& nomi);

// Who answers "which of these programs runs?": the process list unless a test says otherwise.
using ProgrammaAttivo = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

// The lowercase of the ASCII letters; other bytes stay.
std::string minuscolo(std::string testo);

}  // namespace velto
