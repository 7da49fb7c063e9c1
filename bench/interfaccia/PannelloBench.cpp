// The menu-bar panel: the cost of one frame while every card moves (new
// readings in every card, the dots filling, a speed test running), and what a
// panel costs at rest and hidden: timer events and paints over one second.
#include <benchmark/benchmark.h>

#include <cmath>

#include <QImage>
#include <QPainter>

#include "Conteggi.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Puntini/Visibilita.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "interfaccia/Monitor/MonitorFinto.h"

namespace {

using namespace velto;
using banco::Contatore;
using banco::gira;

// One reading pass's worth of changes: every figure of every card moves.
void nuoveLetture(prova::MonitorFinto& f, int i) {
    MotoreMonitor& m = f.m();
    prova::cambiaLetture(m, [&](LettureMonitor& r) {
        for (std::size_t c = 0; c < r.core.size(); ++c) r.core[c] = 0.5 + 0.45 * std::sin(i * 0.7 + double(c));
        r.cpu = 30 + 20 * std::sin(i * 0.3);
        r.memoria.usata = (12ull << 30) + (std::uint64_t(i % 40) << 27);
        r.disco->libero = 600'000'000'000 + (i % 50) * 4'000'000'000LL;
    });
    LetturaTest l;
    l.fase = i % 2 ? FaseTest::download : FaseTest::upload;
    l.download = 100 + (i * 37) % 500;
    l.upload = 20 + (i * 13) % 200;
    m.velocita().mostraLettura(l);
}

void fotogrammaConTutteLeCarteInMoto(benchmark::State& stato) {
    fissaPreferenzeDesktop(false, true);
    prova::MonitorFinto f;
    prova::riempiMacchina(f.m(), static_cast<int>(stato.range(0)));
    PannelloPuntini p(*f.monitor, 1200, [] {});
    p.show();
    gira(2000);   // the entrance is over: every card lit
    QImage immagine(p.size() * 2, QImage::Format_ARGB32_Premultiplied);
    immagine.setDevicePixelRatio(2);
    int i = 0;
    for (auto _ : stato) {
        nuoveLetture(f, ++i);
        immagine.fill(Qt::transparent);
        QPainter pittore(&immagine);
        p.render(&pittore);
    }
}
BENCHMARK(fotogrammaConTutteLeCarteInMoto)->Arg(8)->Arg(24)->ArgNames({"core"})->Unit(benchmark::kMillisecond);

// Counts over one second of event loop per iteration; `letture` feeds a
// reading pass every 2 s as the monitor does while readings run.
void contaUnSecondo(benchmark::State& stato, prova::MonitorFinto& f, bool letture) {
    long timer = 0, dipinture = 0;
    int i = 0;
    for (auto _ : stato) {
        Contatore c;
        if (letture) nuoveLetture(f, ++i);
        gira(1000);
        timer += c.timer;
        dipinture += c.dipinture;
    }
    const double n = double(stato.iterations());
    stato.counters["timer_al_secondo"] = double(timer) / n;
    stato.counters["eventi_paint_al_secondo"] = double(dipinture) / n;
}

struct PannelloAperto {
    prova::MonitorFinto f;
    std::unique_ptr<PannelloPuntini> p;
    PannelloAperto() {
        fissaPreferenzeDesktop(false, true);
        prova::riempiMacchina(f.m(), 8);
        f.m().velocita().mostraLettura(std::nullopt);
        p = std::make_unique<PannelloPuntini>(*f.monitor, 1200, [] {});
        new SeguiVisibilita(p.get());
        p->show();
        gira(2000);   // the entrance is over
    }
};

void pannelloFermo(benchmark::State& stato) {
    PannelloAperto a;
    contaUnSecondo(stato, a.f, false);
}
BENCHMARK(pannelloFermo)->Iterations(2)->Unit(benchmark::kMillisecond);

void pannelloNascosto(benchmark::State& stato) {
    PannelloAperto a;
    a.p->hide();
    gira(100);
    contaUnSecondo(stato, a.f, true);
}
BENCHMARK(pannelloNascosto)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
