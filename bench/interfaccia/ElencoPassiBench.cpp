// The step list of a tidy-up: what one advance costs (the shared list moves a
// line forward, the view updates its window and draws a frame) and what the
// view holds in memory, for a run of 20 steps and one of 500. The view builds
// only the rows of its window, so both should cost the same.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <malloc.h>
#include <memory>
#include <string>

#include "interfaccia/PagineAPassi/ElencoPassi.h"
#include "motore/Controlli/PassiVelto.h"

namespace {

using namespace velto;
using Stato = PassoVelto::Stato;

std::vector<PassoVelto> linee(std::size_t n) {
    std::vector<PassoVelto> v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back({"passo-" + std::to_string(i), Sezione::spazio, "Cache dell'app numero " + std::to_string(i), "12,3 MB",
                     Stato::attesa, ""});
    return v;
}

// Bytes of the heap in use now (what the views hold, freed memory left out).
double heapInUso() { return static_cast<double>(mallinfo2().uordblks); }

// One advance: the line in progress is done, the next one starts; then a frame.
void avanzaEDisegna(benchmark::State& stato) {
    const auto n = static_cast<std::size_t>(stato.range(0));
    PassiVelto passi;
    passi.nuovaCorsa(linee(n));
    ElencoPassi vista(passi.passi(), 5);
    vista.resize(420, 260);
    QImage tela(vista.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t k = 0;
    for (auto _ : stato) {
        if (k == n) {   // start the run again
            stato.PauseTiming();
            passi.nuovaCorsa(linee(n));
            k = 0;
            stato.ResumeTiming();
        }
        if (k > 0) passi.aggiorna(passi.passi()[k - 1].id, Stato::fatto);
        passi.aggiorna(passi.passi()[k].id, Stato::inCorso);
        ++k;
        vista.impostaPassi(passi.passi());
        tela.fill(Qt::white);
        vista.render(&tela);
        benchmark::DoNotOptimize(tela.constBits());
    }
    stato.counters["righe_costruite"] = static_cast<double>(vista.findChildren<QWidget*>().size());
}
BENCHMARK(avanzaEDisegna)->Arg(20)->Arg(500)->ArgName("passi")->Unit(benchmark::kMicrosecond);

// The heap that 50 views of one run hold.
void memoria(benchmark::State& stato) {
    const auto n = static_cast<std::size_t>(stato.range(0));
    for (auto _ : stato) {
        const double prima = heapInUso();
        std::vector<std::unique_ptr<ElencoPassi>> viste;
        auto l = linee(n);
        l[n / 2].stato = Stato::inCorso;
        for (int i = 0; i < 50; ++i) viste.push_back(std::make_unique<ElencoPassi>(l, 5));
        stato.counters["KiB_per_vista"] = (heapInUso() - prima) / 50 / 1024;
    }
}
BENCHMARK(memoria)->Arg(20)->Arg(500)->ArgName("passi")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
