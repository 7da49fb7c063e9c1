#include "interfaccia/AppDiProva.h"

#include "interfaccia/Puntini/EsecutoreQt.h"

#include <QElapsedTimer>
#include <QFontDatabase>

#include <filesystem>

#include "piattaforma/Luoghi.h"
#include "supporto/MonitorChiusoAllaFine.h"

namespace velto::prova {

QApplication& appDiProva() {
    static int argc = 1;
    static char nome[] = "prove_interfaccia";
    static char* argv[] = {nome, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        installaEsecutoreQt();
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(luoghi().risorse / "Caratteri", ec))
            if (f.path().extension() == ".ttf" || f.path().extension() == ".otf")
                QFontDatabase::addApplicationFont(QString::fromStdString(f.path().string()));
        return a;
    }();
    return *app;
}

void lasciaGirare(int ms) {
    QElapsedTimer t;
    t.start();
    for (int giri = 0; giri < 3 || t.elapsed() < ms; ++giri) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void smaltisciEventi() {
    // An event handled may post another: each round takes those of the round before.
    for (int giri = 0; giri < 8; ++giri) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace velto::prova
