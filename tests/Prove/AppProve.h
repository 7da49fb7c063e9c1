#pragma once
// The one application object of the harness's in-process tests.
#include <QApplication>

#include "supporto/MonitorChiusoAllaFine.h"

namespace velto::prova {

inline QApplication& appProve() {
    static int argc = 1;
    static char nome[] = "prove";
    static char* argv[] = {nome, nullptr};
    // Kept to the end of the process: destroyed among the exit handlers, after
    // Qt's own input devices, it would crash the test program on the way out.
    static auto* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace velto::prova
