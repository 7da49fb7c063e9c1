#pragma once
// The one application object of the interface tests (offscreen), with the
// app's own faces registered as the product registers them at start.
#include <QApplication>

namespace velto::prova {

QApplication& appDiProva();
// Runs the event loop for about `ms` milliseconds.
void lasciaGirare(int ms);
// Runs the event loop until `fatto` holds or `msMassimi` pass; says whether it held.
template <class Condizione>
bool aspettaFinche(Condizione fatto, int msMassimi = 5000) {
    for (int i = 0; i < msMassimi / 10; ++i) {
        if (fatto()) return true;
        lasciaGirare(10);
    }
    return fatto();
}

}  // namespace velto::prova
