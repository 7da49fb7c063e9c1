#pragma once
// The one QApplication of the harness's test program, made on first use.
#include <QApplication>

namespace velto::prova {

inline QApplication& appDiProve() {
    static int argc = 1;
    static char nome[] = "prove";
    static char* argv[] = {nome, nullptr};
    // Kept to the end of the process: destroyed among the exit handlers, after
    // Qt's own input devices, it would crash the test program on the way out.
    static auto* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace velto::prova
