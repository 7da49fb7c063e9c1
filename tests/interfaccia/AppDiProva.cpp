/*
 * Gives the interface tests one lazily built application and three ways to drive its event loop:
 * for a time, until a view is still, or until the posted events are handled. The last two record a
 * test failure when their 30 s run out.
 */
#include "interfaccia/AppDiProva.h"

#include "interfaccia/Puntini/EsecutoreQt.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <filesystem>

#include "Prove/VistaFerma.h"
#include "piattaforma/Luoghi.h"
#include "supporto/MonitorChiusoAllaFine.h"

namespace velto::prova {

QApplication& appDiProva() {
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char nome[] = "prove_interfaccia";
    static char* argv[] = {nome, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        installaEsecutoreQt();
        std::error_code ec;
        // With the error code, a font folder that is missing gives an empty loop instead of an
        // exception.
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
    // With ms at 50, a first round that takes 80 ms is still followed by two more.
    for (int giri = 0; giri < 3 || t.elapsed() < ms; ++giri) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool vistaFerma(const QWidget& vista, const std::function<bool()>& pronta) {
    std::string motivo;
    // An empty string means ready, which is also the answer when no condition was given.
    const auto manca = [&pronta] { return pronta && !pronta() ? std::string("its test's condition does not hold yet") : std::string(); };
    if (Prove::aspettaVistaFerma(vista, manca, 30000, motivo)) return true;
    ADD_FAILURE() << "the view did not settle in 30 s: " << motivo;
    return false;
}

void smaltisciEventi() {
    // An event handled may post another, which goes ahead of the marker too:
    // the chain is followed to its end, however long and however slow.
    if (!Prove::codaSmaltita(30000)) ADD_FAILURE() << "the events posted so far were not all handled in 30 s";
}

}  // namespace velto::prova
