#pragma once
// Runs a piece of a test in a forked child of the test program, for what must
// not touch the test process itself (a sandbox, a change of user). The body's
// answer is the child's exit status; a child ended by a signal answers -1.
#include <functional>

namespace velto::prova {

int inFiglio(const std::function<int()>& corpo);

}  // namespace velto::prova
