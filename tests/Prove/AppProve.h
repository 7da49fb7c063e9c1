#pragma once
// The one application object of the harness's in-process tests.
#include <QApplication>

#include "interfaccia/Puntini/EsecutoreQt.h"

#include "supporto/MonitorChiusoAllaFine.h"

namespace velto::prova {

inline QApplication& appProve() {
    static int argc = 1;
    static char nome[] = "prove";
    static char* argv[] = {nome, nullptr};
    // Kept to the end of the process: destroyed among the exit handlers, after
    // Qt's own input devices, it would crash the test program on the way out.
    // Work handed to the main thread (the monitor's readings among it) runs
    // there, as in the product, never on the thread that handed it.
    static auto* a = [] {
        auto* app = new QApplication(argc, argv);
        installaEsecutoreQt();
        return app;
    }();
    return *a;
}

}  // namespace velto::prova
