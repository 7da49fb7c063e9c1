// The Space page with many items: the time to build the choice view and draw
// its first frame, the time of one scrolled frame, and the memory the page
// holds, with every group of the first two sections open (as in pictures).
#include <benchmark/benchmark.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <fstream>
#include <memory>
#include <unistd.h>

#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Spazio/SpazioPieno.h"
#include "Conteggi.h"
#include "Prove/FotoFerma.h"

namespace {

using namespace velto;

// The items come from arithmetic on the index, so equal counts give equal data. As 12 is a
// multiple of 3, a group never mixes grades: items 14 and 26 both land in "Gruppo 2" with grade 3.
AnalisiSpazio analisiDi(int voci) {
    AnalisiSpazio a;
    for (int i = 0; i < voci; ++i) {
        VoceSpazio v;
        v.id = "voce" + std::to_string(i);
        v.grado = 1 + i % 3;
        v.gruppo = "Gruppo " + std::to_string(i % 12);
        v.titolo = "Una voce dal nome abbastanza lungo numero " + std::to_string(i);
        v.percorsi = {"/home/anna/.cache/voce" + std::to_string(i)};
        // Sizes grow by 37 bytes per item, so no two are equal: item 100 has 1,003,700.
        v.byte = 1'000'000 + i * 37;
        v.contato = v.byte;
        a.voci.push_back(std::move(v));
    }
    return a;
}

// A check whose last analysis has the items, as a finished space check leaves it.
std::unique_ptr<Controlli> controlliCon(int voci) {
    auto c = std::make_unique<Controlli>();
    ServiziControlli s;
    // The result goes to `fine` before the call returns, so the function handed back is empty: no
    // work is left running.
    s.analizzaSpazio = [voci](GradoControllo, Avanzamento, ServiziControlli::FineAnalisi fine) {
        fine(analisiDi(voci));
        return std::function<void()>([] {});
    };
    c->motore().impostaServizi(std::move(s));
    c->motore().giro().controllaSezione(Sezione::spazio);
    banco::gira(50);
    return c;
}

// The second number of statm is the resident set in pages: 2560 pages of 4096 bytes give 2560 × 4
// = 10240 KiB. An unreadable file gives 0.
long residenteKiB() {
    std::ifstream f("/proc/self/statm");
    long totale = 0, residente = 0;
    f >> totale >> residente;
    return residente * (sysconf(_SC_PAGESIZE) / 1024);
}

void primoFotogramma(benchmark::State& stato) {
    auto c = controlliCon(static_cast<int>(stato.range(0)));
    for (auto _ : stato) {
        // A new window per pass makes every frame a first one. `ospite` owns the page and deletes
        // it, so the teardown is timed too; preparing the items is not.
        QWidget ospite;
        ospite.resize(860, 700);
        auto* pagina = new SpazioPieno(*c, &ospite);
        Prove::apriGruppiDelloSpazio(*pagina);
        pagina->setGeometry(0, 0, 860, 700);
        ospite.show();
        benchmark::DoNotOptimize(ospite.grab());
    }
}
BENCHMARK(primoFotogramma)->Arg(100)->Arg(5000)->ArgNames({"voci"})->Unit(benchmark::kMillisecond);

void fotogrammaScorrendo(benchmark::State& stato) {
    auto c = controlliCon(static_cast<int>(stato.range(0)));
    QWidget ospite;
    ospite.resize(860, 700);
    auto* pagina = new SpazioPieno(*c, &ospite);
    Prove::apriGruppiDelloSpazio(*pagina);
    pagina->setGeometry(0, 0, 860, 700);
    ospite.show();
    banco::gira(20);
    QScrollBar* barra = pagina->findChild<QScrollArea*>()->verticalScrollBar();
    int passo = 0;
    for (auto _ : stato) {
        // Each pass moves 120 pixels down and wraps before the end: with a maximum of 1000, 960 is
        // followed by 1080 % 1000 = 80. The floor of 1 avoids a division by zero when everything
        // fits without scrolling.
        barra->setValue((passo += 120) % std::max(1, barra->maximum()));
        benchmark::DoNotOptimize(ospite.grab());
    }
}
BENCHMARK(fotogrammaScorrendo)->Arg(5000)->ArgNames({"voci"})->Unit(benchmark::kMillisecond);

void memoriaPagina(benchmark::State& stato) {
    auto c = controlliCon(static_cast<int>(stato.range(0)));
    for (auto _ : stato) {
        // Taken after the items exist, so the difference leaves them out and covers the window
        // with its page, still alive at the second reading.
        const long prima = residenteKiB();
        auto ospite = std::make_unique<QWidget>();
        ospite->resize(860, 700);
        auto* pagina = new SpazioPieno(*c, ospite.get());
        Prove::apriGruppiDelloSpazio(*pagina);
        pagina->setGeometry(0, 0, 860, 700);
        ospite->show();
        banco::gira(20);
        stato.counters["KiB_pagina"] = static_cast<double>(residenteKiB() - prima);
    }
}
// One iteration, because memory freed by an earlier pass can stay resident and be reused, which
// would make a later difference too small.
BENCHMARK(memoriaPagina)->Arg(10000)->ArgNames({"voci"})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
