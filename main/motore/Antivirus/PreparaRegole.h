#pragma once
// The child that compiles the rules once and saves the compiled set, so that
// the processes that must answer within seconds (the arrival check) read it
// instead of compiling a huge rule file themselves, and the pages learn which
// rule files did not compile without compiling anything in the window.
#include <string>
#include <vector>

namespace velto::PreparaRegole {

// Acts only when the argument list is exactly {program, "--prepara-regole"}:
// then it builds and saves the set and ends the process (0 when a set exists,
// 1 when none can be had). Otherwise it returns and start-up goes on.
void principale(const std::vector<std::string>& argomenti);

// Runs that child of this program and waits for it, at a low priority. True
// when it ended well.
bool inFiglio();
// The child, only when no compile has told the figures of the rule files as
// they are (a new or changed file); blocking.
void seServe();

}  // namespace velto::PreparaRegole
