#include "Prove/DisegniAllAvvio.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/Caratteri.h"

namespace velto::Prove {

void disegnaEdEsci(const std::function<void()>& disegni) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "Velto";
    static char* argv[] = {nome, nullptr};
    QApplication app(argc, argv);
    registraCaratteri();
    disegni();
    // Ended here, without tearing down what the drawings left behind.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace velto::Prove
