/*
 * Opens the probe window and a plain one, then publishes their native ids so that another process
 * can find them. The file is written after the windows have settled and before the timed wait, so
 * a reader that sees it has that wait to work in. Both windows are held by QPointer, because
 * either may be destroyed between two callbacks.
 */
#include "Prove/SondaBersaglio.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Prove/AiutiProve.h"
#include "Prove/AiutiSonde.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"

namespace velto::Prove {
namespace {

constexpr int margineBersaglioPunti = 60;
constexpr int larghezzaNormalePunti = 560;
constexpr int altezzaNormalePunti = 380;

// Written in place, as the outside tool expects to find it; a failure leaves nothing behind.
void scriviBersaglio(const std::string& file, const std::string& testo) {
    std::ofstream uscita(file, std::ios::binary | std::ios::trunc);
    if (uscita) uscita << testo;
}

}  // namespace

std::string testoBersaglio(long long pid, unsigned long long velto, unsigned long long sistema) {
    // Without an indent argument dump gives a single line, and the library's default object sorts
    // its keys, hence pid, sistema, velto.
    return nlohmann::json{{"pid", pid}, {"velto", velto}, {"sistema", sistema}}.dump();
}

void collocaBersagli(QWidget* velto, QWidget* sistema) {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;   // without a screen both keep their places
    const QRect libero = schermo->availableGeometry();
    const int x = libero.left() + margineBersaglioPunti;
    velto->move(x, libero.top() + margineBersaglioPunti);
    // QRect::bottom() is the last row inside the area, hence the + 1. With a free area of 900 from
    // row 0 and a frame 400 high, the top lands at 899 + 1 - 60 - 400 = 440.
    sistema->move(x, libero.bottom() + 1 - margineBersaglioPunti - sistema->frameGeometry().height());
}

void sondaBersaglio(const std::string& file, double secondi) {
    QPointer<QWidget> velto = apriFinestraProve(false);
    QPointer<QWidget> sistema = new QWidget;   // a titled window that can close and resize
    sistema->setWindowTitle(QString::fromUtf8(titoloFinestraNormale));
    sistema->resize(larghezzaNormalePunti, altezzaNormalePunti);
    if (velto) collocaBersagli(velto, sistema);
    sistema->show();
    if (velto) {
        velto->raise();
        velto->activateWindow();
    }
    sistema->raise();
    quandoFerme("sonda-bersaglio", [file, secondi, velto, sistema] {
        // If either window has gone by now the run ends with status 1 and no file is written.
        if (!velto || !sistema) esciDallaSonda(1);
        scriviBersaglio(file, testoBersaglio(getpid(), velto->winId(), sistema->winId()));
        pausa(secondi, [velto, sistema] {
            if (velto) velto->close();
            if (sistema) sistema->close();
            esciDallaSonda(0);
        });
    });
}

bool avviaSondaBersaglio(const ArgomentiProve& a) { return avviaSonda(a, "--sonda-bersaglio", sondaBersaglio); }

}  // namespace velto::Prove
