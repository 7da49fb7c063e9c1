#pragma once
// The child that compiles the rules once and saves the compiled set, so that
// the processes that must answer within seconds (the arrival check) read it
// instead of compiling a huge rule file themselves, and the pages learn which
// rule files did not compile without compiling anything in the window.
//
// The child ends with the copy of Velto that started it (a compile of a huge
// rule file takes a minute and much memory, for nobody once Velto is gone),
// and one runs at a time: a second one waits on the lock file in the cache
// folder for the first (for a few minutes at most, since a program of the
// user could hold it for ever), then compiles from the installed texts.
#include <filesystem>
#include <functional>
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
// when it ended well. One child per process at a time: a caller that finds
// one under way waits for it and takes its answer (the set it saved).
bool inFiglio();
// Runs `lancia` unless a run of it from another thread is under way, whose
// answer it then waits for and gives; false when `lancia` throws.
bool unoAllaVolta(const std::function<bool()>& lancia);
// The child, only when no compile has told the figures of the rule files as
// they are (a new or changed file); blocking.
void seServe();

// The lock file the children take in turn.
std::filesystem::path fileLucchetto();

}  // namespace velto::PreparaRegole
