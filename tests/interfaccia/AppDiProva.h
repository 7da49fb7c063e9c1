#pragma once
// The one application object of the interface tests (offscreen), with the
// app's own faces registered as the product registers them at start.
#include <QApplication>
#include <QElapsedTimer>

namespace velto::prova {

QApplication& appDiProva();
// Runs the event loop for about `ms` milliseconds.
void lasciaGirare(int ms);
// Runs the event loop until `fatto` holds or `msMassimi` pass; says whether it held.
// It returns as soon as the condition holds, so the deadline is a loaded
// machine's (eight test programs at once), not the usual time.
template <class Condizione>
bool aspettaFinche(Condizione fatto, int msMassimi = 30000) {
    QElapsedTimer t;
    t.start();
    while (!fatto()) {
        if (t.elapsed() >= msMassimi) return fatto();
        lasciaGirare(10);
    }
    return true;
}

}  // namespace velto::prova
