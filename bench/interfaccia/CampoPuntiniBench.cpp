// The dot field at the big window's size: time to draw one frame of a
// 640-dot field with its effect at 1200 × 820, and what an idle or hidden
// field costs (timer events and repaints over a fixed stretch of time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/Visibilita.h"
#include "Conteggi.h"

namespace {

using namespace velto;

constexpr int larghezzaFinestra = 1200, altezzaFinestra = 820;

CampoPuntiniDati campo640(Effetto effetto) {
    CampoPuntiniDati d;
    // The grid has 640 / 32 = 20 rows, so it measures 32 × 30 + 31 × 7.5 = 1192.5 by 20 × 30 + 19
    // × 7.5 = 742.5 and fits inside the window.
    d.totale = 640, d.colonne = 32, d.diametro = 30, d.spazio = 7.5;  // 1192.5 × 742.5
    d.pieni = 300.5, d.mezzi = 120, d.cursore = 500, d.effetto = effetto;
    return d;
}

// Paints the widget straight into an image, with no window and no event loop, so an iteration
// costs one fill and one render. The benchmark's argument is the device pixel ratio.
void fotogramma(benchmark::State& stato, Effetto effetto, bool andatura) {
    const qreal scala = double(stato.range(0));
    CampoPuntiniDati d = campo640(effetto);
    if (andatura) d.andatura = Andatura{0.6, 1};
    CampoPuntini vista(d);
    // At scale 2 the image holds 2400 × 1640 pixels, while the pixel ratio keeps the drawing
    // coordinates at 1200 × 820.
    QImage tela(QSize(larghezzaFinestra, altezzaFinestra) * scala, QImage::Format_ARGB32_Premultiplied);
    tela.setDevicePixelRatio(scala);
    double t = 0;
    for (auto _ : stato) {
        // Time is advanced by hand, a sixtieth of a second per iteration, so successive frames
        // show successive moments of the effect however long each takes to draw.
        vista.impostaTempo(t += 1.0 / 60);
        tela.fill(Qt::white);
        vista.render(&tela, QPoint((larghezzaFinestra - vista.width()) / 2, (altezzaFinestra - vista.height()) / 2));
        benchmark::DoNotOptimize(tela.constBits());
    }
}

void BM_Campo640_Onda(benchmark::State& s) { fotogramma(s, Effetto::onda, false); }
void BM_Campo640_Grana(benchmark::State& s) { fotogramma(s, Effetto::grana, false); }
void BM_Campo640_Raggio(benchmark::State& s) { fotogramma(s, Effetto::raggio, false); }
void BM_Campo640_Cursore(benchmark::State& s) { fotogramma(s, Effetto::cursore, false); }
void BM_Campo640_Andatura(benchmark::State& s) { fotogramma(s, Effetto::onda, true); }
BENCHMARK(BM_Campo640_Onda)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Campo640_Grana)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Campo640_Raggio)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Campo640_Cursore)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Campo640_Andatura)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

using banco::Contatore;
using banco::gira;

// A 1200 × 820 window with the field inside its timed container.
struct Finestra {
    std::unique_ptr<QWidget> radice = std::make_unique<QWidget>();
    // Plain pointers: the layout puts `tempo` under `radice`, so neither may be used once the
    // window is gone.
    CampoPuntini* campo;
    ConTempo* tempo;
    explicit Finestra(Effetto effetto) {
        new SeguiVisibilita(radice.get());
        campo = new CampoPuntini(campo640(effetto));
        tempo = new ConTempo(campo, [c = campo](double t) { c->impostaTempo(t); });
        auto* l = new QVBoxLayout(radice.get());
        l->addWidget(tempo, 0, Qt::AlignCenter);
        radice->resize(larghezzaFinestra, altezzaFinestra);
        radice->show();
        // Lets the events of showing the window run now, so they are not counted as the cost of
        // the field.
        gira(100);
    }
};

// Counts over one second of event loop per iteration.
void misuraUnSecondo(benchmark::State& stato, Finestra& f) {
    long timer = 0, dipinture = 0;
    // The field's own paint count also covers what was drawn before the measure, so only the
    // difference is reported.
    const long long campoPrima = f.campo->dipinture();
    for (auto _ : stato) {
        Contatore c;
        gira(1000);
        timer += c.timer;
        dipinture += c.dipinture;
    }
    // An iteration lasts one second, so dividing by their number gives a rate: 120 timer events
    // over 2 iterations are 60 per second. Paint events are counted for every widget, so they can
    // outnumber the field's frames.
    const double n = double(stato.iterations());
    stato.counters["timer_al_secondo"] = double(timer) / n;
    stato.counters["eventi_paint_al_secondo"] = double(dipinture) / n;
    stato.counters["fotogrammi_campo_al_secondo"] = double(f.campo->dipinture() - campoPrima) / n;
    stato.counters["campo_in_moto"] = f.tempo->inMoto();
}

void BM_Riposo_SenzaEffetto(benchmark::State& stato) {
    Finestra f(Effetto::nessuno);
    f.tempo->impostaAttivo(false);
    misuraUnSecondo(stato, f);
}

void BM_Riposo_FinestraRidotta(benchmark::State& stato) {
    Finestra f(Effetto::onda);
    f.radice->showMinimized();
    // The change of window state has to be processed before counting starts.
    gira(100);
    misuraUnSecondo(stato, f);
}

void BM_InMoto_Onda(benchmark::State& stato) {
    Finestra f(Effetto::onda);
    misuraUnSecondo(stato, f);
}

BENCHMARK(BM_Riposo_SenzaEffetto)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Riposo_FinestraRidotta)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InMoto_Onda)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform is read when QApplication is built, so it must be set before; a value already
    // in the environment wins. The application must in turn exist before a benchmark creates a
    // widget.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
