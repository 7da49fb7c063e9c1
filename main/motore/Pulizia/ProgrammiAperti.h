#pragma once
// Which of the user's apps run right now, as the cleaning checks need it.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {

// The lowercased executable names of the user's own running processes: the
// stand-in for the desktop's regular apps (a process does not say here
// whether it shows windows, so helpers of the session count as well).
std::set<std::string> nomiAppAperte();

// How many apps show a window: the window owners counted once per program
// (an app with two windows, or two processes of one app, is one), this process
// left out. `eseguibile` tells a process's program; one it cannot tell counts alone.
int contaAppConFinestre(const std::set<int>& pidConFinestre, int proprio,
                        const std::function<std::optional<std::string>(int)>& eseguibile);

// Who answers "which of these programs runs?" (the process table's
// `primoProgrammaAttivo` unless a test says otherwise).
using ProgrammaAttivo = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

}  // namespace velto
