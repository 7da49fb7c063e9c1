#pragma once
// The one application object of the interface tests (offscreen), with the
// app's own faces registered as the product registers them at start.
#include <QApplication>

namespace velto::prova {

QApplication& appDiProva();
// Runs the event loop for about `ms` milliseconds.
void lasciaGirare(int ms);

}  // namespace velto::prova
