/*
 * Waits by turning the event loop until a condition holds. One form hands the timeout back to its
 * caller, while the two "OEsci" forms end the process through the shared failure exit.
 */
#include "Prove/GiraFinche.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "Prove/VistaFerma.h"

namespace velto::Prove {

bool giraFinche(const std::function<bool()>& fatto, int massimoMs) {
    QElapsedTimer orologio;
    orologio.start();
    while (!fatto()) {
        // The condition is tested before the clock, so work already done succeeds even with a
        // limit of 0.
        if (orologio.elapsed() >= massimoMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(5);   // the jobs run on threads of their own: leave them the processor
    }
    return true;
}

void nonSiEFermata(const std::string& nome, const std::string& motivo) {
    std::fprintf(stderr, "FERMA: %s non si è fermata in %d s: %s\n", nome.c_str(), attesaVistaFermaMs / 1000,
                 motivo.c_str());
    std::fflush(nullptr);
    std::_Exit(3);
}

void aspettaFermaOEsci(const QWidget& vista, const std::string& nome, const std::function<std::string()>& manca) {
    std::string motivo;
    if (!aspettaVistaFerma(vista, manca, attesaVistaFermaMs, motivo)) nonSiEFermata(nome, motivo);
}

void aspettaOEsci(const std::string& nome, const std::function<std::string()>& manca) {
    QElapsedTimer orologio;
    orologio.start();
    // An empty reason means ready. The reason is asked for again after each turn, so a timeout
    // prints the latest one.
    for (std::string motivo = manca(); !motivo.empty(); motivo = manca()) {
        if (orologio.elapsed() >= attesaVistaFermaMs) nonSiEFermata(nome, motivo);
        unGiro();
    }
}

}  // namespace velto::Prove
