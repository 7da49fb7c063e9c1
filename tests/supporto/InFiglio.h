#pragma once
// Runs a piece of a test in a forked child of the test program, for what must
// not touch the test process itself (a sandbox, a change of user). The body's
// answer is the child's exit status; a child ended by a signal answers -1.
//
// A forked child has only the thread that forked: what relies on threads the
// test program started before (Qt's painting helpers, an event loop's workers)
// belongs in inProcessoNuovo, which runs one test of this program in a process
// of its own, with `variabile` set to `valore` in its environment.
#include <functional>
#include <string>

namespace velto::prova {

int inFiglio(const std::function<int()>& corpo);
int inProcessoNuovo(const std::string& prova, const std::string& variabile, const std::string& valore);

}  // namespace velto::prova
