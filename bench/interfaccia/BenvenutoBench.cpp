// The welcome and the brand mark: time to draw one welcome frame (cover and
// picture) at the big window's 1200 × 820 at moments that exercise the
// dots, the blurred letters and the blurred exit; and what a brand mark at
// rest costs (timer events and repaints over a second of event loop).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

#include "interfaccia/Marchio/BenvenutoComposto.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Puntini/Visibilita.h"
#include "motore/Marchio/TempiBenvenuto.h"
#include "Conteggi.h"

namespace {

using namespace velto;

void fotogrammaBenvenuto(benchmark::State& stato) {
    const double t = double(stato.range(0)) / 100;
    const qreal scala = double(stato.range(1));
    QImage tela(QSize(1200, 820) * scala, QImage::Format_ARGB32_Premultiplied);
    tela.setDevicePixelRatio(scala);
    const QColor fondo = Qt::white;
    for (auto _ : stato) {
        tela.fill(Qt::gray);
        QPainter p(&tela);
        disegnaCorniceBenvenuto(p, QSizeF(1200, 820), aperturaCornice(t), fondo);
        if (t < benvenuto::fineImmagineSecondi) disegnaBenvenutoComposto(p, QRectF(0, 0, 1200, 820), t, Schema::chiaro, false);
        p.end();
        benchmark::DoNotOptimize(tela.constBits());
    }
}
// t in hundredths of a second: dots springing in, the star, letters rising (blurred), the blurred exit, the cover opening.
BENCHMARK(fotogrammaBenvenuto)
    ->ArgsProduct({{30, 300, 375, 450, 540, 580}, {1, 2}})
    ->ArgNames({"t_centesimi", "scala"})
    ->Unit(benchmark::kMillisecond);

// A live mark of the sidebar's size in a shown window.
struct MarchioInFinestra {
    std::unique_ptr<QWidget> radice = std::make_unique<QWidget>();
    MarchioVivo* vivo = new MarchioVivo(27);
    explicit MarchioInFinestra(bool lavora) {
        new SeguiVisibilita(radice.get());
        (new QVBoxLayout(radice.get()))->addWidget(vivo);
        radice->show();
        vivo->impostaBandiere(false, lavora, false);
        banco::gira(200);
    }
    // Timer events and paints per second over one second of event loop per iteration.
    void misura(benchmark::State& stato) {
        long timer = 0, dipinture = 0;
        for (auto _ : stato) {
            banco::Contatore c;
            banco::gira(1000);
            timer += c.timer;
            dipinture += c.dipinture;
        }
        const double n = double(stato.iterations());
        stato.counters["timer_al_secondo"] = double(timer) / n;
        stato.counters["eventi_paint_al_secondo"] = double(dipinture) / n;
        stato.counters["marchio_in_moto"] = vivo->marchio()->inMoto();
    }
};

void marchioARiposo(benchmark::State& stato) { MarchioInFinestra(false).misura(stato); }
BENCHMARK(marchioARiposo)->Iterations(2)->Unit(benchmark::kMillisecond);

// For comparison: the same mark while a sweep runs.
void marchioAlLavoro(benchmark::State& stato) { MarchioInFinestra(true).misura(stato); }
BENCHMARK(marchioAlLavoro)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
