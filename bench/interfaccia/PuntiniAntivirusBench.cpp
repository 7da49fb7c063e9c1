// The antivirus page's moving dots: time to draw one frame of the seven
// pulsing step dots and of the dotted progress bar at the page's width, and
// what the scan progress costs when its window is hidden (timer events and
// repaints over one second of event loop). The program's entry, with its
// offscreen application, is the dot field's.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <memory>

#include "interfaccia/Puntini/PuntiniAntivirus.h"
#include "interfaccia/Antivirus/SchermateScansione.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/Visibilita.h"
#include "Conteggi.h"

namespace {

using namespace velto;

void BM_PallinoPulsa(benchmark::State& stato) {
    std::array<std::unique_ptr<PallinoAntivirus>, passiScansione> pallini;
    for (int i = 0; i < passiScansione; ++i)
        pallini[i] = std::make_unique<PallinoAntivirus>(i < 2 ? StatoPasso::fatto : i == 2 ? StatoPasso::adesso : StatoPasso::dopo);
    QImage tela(QSize(14, 14 * passiScansione), QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : stato) {
        tela.fill(Qt::white);
        t += 1.0 / 60;
        for (int i = 0; i < passiScansione; ++i) {
            pallini[i]->impostaTempo(t);
            pallini[i]->render(&tela, QPoint(0, 14 * i));
        }
        benchmark::DoNotOptimize(tela.constBits());
    }
}
BENCHMARK(BM_PallinoPulsa)->Unit(benchmark::kMicrosecond);

void BM_PuntiniAvanzamento(benchmark::State& stato) {
    const int larghezza = int(stato.range(0));
    QImage tela(QSize(larghezza, 12), QImage::Format_ARGB32_Premultiplied);
    const Inchiostri k = Inchiostri::per(Schema::chiaro);
    double q = 0;
    for (auto _ : stato) {
        tela.fill(Qt::white);
        QPainter p(&tela);
        p.setRenderHint(QPainter::Antialiasing);
        disegnaPuntiniAvanzamento(p, QRectF(0, 0, larghezza, 12), q, k);
        q = q >= 1 ? 0 : q + 0.01;
        benchmark::DoNotOptimize(tela.constBits());
    }
}
BENCHMARK(BM_PuntiniAvanzamento)->Arg(760)->Arg(2400)->Unit(benchmark::kMicrosecond);

using banco::Contatore;
using banco::gira;

// The scan progress in a window of its own, during the file step.
struct Finestra {
    std::unique_ptr<QWidget> radice = std::make_unique<QWidget>();
    AvanzamentoScansione* avanzamento;
    Finestra() {
        new SeguiVisibilita(radice.get());
        avanzamento = new AvanzamentoScansione;
        avanzamento->imposta({PassoScansione::file, 1200, 34567, "/home/utente/Downloads/x.zip", {},
                              ContoRegole{RegoleCaricate{412, 0}, 412, std::nullopt}, true});
        (new QVBoxLayout(radice.get()))->addWidget(avanzamento);
        radice->resize(760, 520);
        radice->show();
        gira(500);   // past the dots' change of state, which animates on its own
    }
};

void misuraUnSecondo(benchmark::State& stato, Finestra& f) {
    long timer = 0, dipinture = 0;
    for (auto _ : stato) {
        Contatore c;
        gira(1000);
        timer += c.timer;
        dipinture += c.dipinture;
    }
    const double n = double(stato.iterations());
    stato.counters["timer_al_secondo"] = double(timer) / n;
    stato.counters["eventi_paint_al_secondo"] = double(dipinture) / n;
    stato.counters["in_moto"] = f.avanzamento->tempo()->inMoto();
}

void BM_ScansioneInVista(benchmark::State& stato) {
    Finestra f;
    misuraUnSecondo(stato, f);
}

void BM_ScansioneFinestraRidotta(benchmark::State& stato) {
    Finestra f;
    f.radice->showMinimized();
    gira(100);
    misuraUnSecondo(stato, f);
}

void BM_ScansionePaginaNascosta(benchmark::State& stato) {
    Finestra f;
    f.avanzamento->hide();
    gira(100);
    misuraUnSecondo(stato, f);
}

BENCHMARK(BM_ScansioneInVista)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScansioneFinestraRidotta)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScansionePaginaNascosta)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
