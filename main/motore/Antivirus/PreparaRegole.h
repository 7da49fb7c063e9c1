#pragma once
// The child that compiles the rules once for this run of Velto: the
// installed texts and the download's, in the sandbox, telling the figures on
// its output and writing the download's set into the anonymous file its
// parent handed it as descriptor 3 (RegolePreparate keeps it). The processes
// that must answer within seconds (the arrival check) then read that set
// instead of compiling a huge download themselves, and the pages learn the
// figures, and which rule files do not compile, from a compile of this run.
//
// The child ends with the copy of Velto that started it (a compile of a huge
// rule file takes minutes and much memory, for nobody once Velto is gone),
// and one runs at a time: a second one waits on the lock file in the cache
// folder for the first, and gives up at a deadline, saying so, since any
// program of the user could hold that lock for ever.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "piattaforma/Processo.h"

namespace velto::PreparaRegole {

// The status of a child that gave up on the lock.
inline constexpr int statoLucchettoTenuto = 3;

// Acts only when the argument list is {program, "--prepara-regole"} and
// optionally the id of the process that started it: then it compiles, writes
// the figures and ends the process (0 when the installed rules compile, 1
// when no rule set can be had, statoLucchettoTenuto when another holder kept
// the lock past the wait; a lock file that cannot be opened holds nothing
// back).
// With an id, the child is killed when its parent ends, and ends at once
// when its parent is already another process. Otherwise it returns and
// start-up goes on.
void principale(const std::vector<std::string>& argomenti);

// Runs that child and waits for it, at a low priority, under the limits of
// limitiAntivirus (its time and its address space), and hands its answer to
// RegolePreparate. True when it answered. `base` names the executable
// and environment (this program's own when empty); its arguments are the
// child's.
bool prepara(RichiestaProcesso base = {});
// The same for this program, one child per process at a time: a caller that
// finds one under way waits for it and takes its answer.
bool inFiglio();
// Runs `lancia` unless a run of it from another thread is under way, whose
// answer it then waits for and gives; false when `lancia` throws.
bool unoAllaVolta(const std::function<bool()>& lancia);
// The child, only when this run has no figures of the rule files as they
// are now (the first time, a new or changed file); blocking.
void seServe();

// The lock file the children take in turn, and how long one waits for it
// (the test program shortens the wait).
std::filesystem::path fileLucchetto();
void impostaAttesaLucchetto(std::chrono::milliseconds attesa);
// How long a child may take before it is stopped (tests shorten it). A child
// that outlasts it, or ends on a crash, gives the download's text up until
// a new download (RegoleLente), and the installed texts are prepared alone.
void impostaAttesaPreparazione(std::chrono::milliseconds attesa);

}  // namespace velto::PreparaRegole
