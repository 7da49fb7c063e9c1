#pragma once
// What a child that speaks a line protocol on its standard output needs of the
// system: its lines on a descriptor that nothing else writes to, and a stop
// request (SIGTERM) taken as an event rather than as a kill.
#include <functional>

namespace velto {

// Moves standard output to a private close-on-exec copy and points descriptor
// 1 at /dev/null, so that whatever a library prints cannot break a line.
// Answers the private descriptor; 1 when the move fails.
int separaUscitaStandard();

// From now on SIGTERM no longer ends the process: it is blocked in the calling
// thread (and in every thread started after this call) and each one is handed
// to `suFermata` on a waiting thread of its own, never inside a signal handler.
// Call it before any other thread is started.
void ascoltaFermata(std::function<void()> suFermata);

}  // namespace velto
