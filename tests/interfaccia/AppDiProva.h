#pragma once
// The one application object of the interface tests (offscreen), with the
// app's own faces registered as the product registers them at start.
#include <QApplication>
#include <QElapsedTimer>

#include <functional>

namespace velto::prova {

QApplication& appDiProva();
// Runs the event loop for about `ms` milliseconds, and never fewer than a few
// rounds: on a loaded machine one round may take the whole time.
void lasciaGirare(int ms);
// Handles what is posted now and what that posts in turn (layouts, rebuilds
// put off to the next turn of the loop), however long the chain and however
// slow the machine: a test that reads a picture or a layout right after a
// change it made calls it. Work on other threads is not waited for: a test
// waits for its answer with aspettaFinche.
void smaltisciEventi();
// Runs the loop until `vista` holds still for a picture or a reading of its
// layout (Prove/VistaFerma.h) and `pronta`, when given, holds; a view still
// moving after 30 s is a failure that says what moved.
bool vistaFerma(const QWidget& vista, const std::function<bool()>& pronta = {});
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
