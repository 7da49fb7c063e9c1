#pragma once
// The child that compiles the rules once and saves the compiled set, so that
// the processes that must answer within seconds (the arrival check) read it
// instead of compiling a huge rule file themselves, and the pages learn which
// rule files did not compile without compiling anything in the window.
//
// The child ends with the copy of Velto that started it (a compile of a huge
// rule file takes a minute and much memory, for nobody once Velto is gone),
// and one runs at a time: a second one waits on the lock file in the cache
// folder for the first, then reads the set the first saved.
#include <filesystem>
#include <string>
#include <vector>

namespace velto::PreparaRegole {

// Acts only when the argument list is {program, "--prepara-regole"} and
// optionally the id of the process that started it: then it builds and saves
// the set and ends the process (0 when a set exists, 1 when none can be had or
// the lock file cannot be opened). With an id, the child is killed when its
// parent ends, and ends at once when its parent is already another process.
// Otherwise it returns and start-up goes on.
void principale(const std::vector<std::string>& argomenti);

// Runs that child of this program and waits for it, at a low priority. True
// when it ended well.
bool inFiglio();
// The child, only when no compile has told the figures of the rule files as
// they are (a new or changed file); blocking.
void seServe();

// The lock file the children take in turn.
std::filesystem::path fileLucchetto();

}  // namespace velto::PreparaRegole
