// The uninstaller's app list with 500 apps and their icons: the time of one
// redraw after a tick, and of one scrolled frame. The icons are decoded ahead
// on a thread of their own, as the panel's reading does; the counter says how
// many were decoded on the interface thread (none should be).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Conteggi.h"
#include "interfaccia/DisinstallaVista/ElencoAppDisegnato.h"
#include "interfaccia/DisinstallaVista/IconeApp.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"

namespace {

using namespace velto;
namespace fs = std::filesystem;

// 500 desktop-entry apps, each with a picture as its icon, in a folder of their own.
std::vector<AppDaTogliere> appConIcone(const fs::path& cartella, int quante) {
    fs::create_directories(cartella);
    std::vector<AppDaTogliere> app;
    for (int i = 0; i < quante; ++i) {
        AppDaTogliere a;
        a.nome = "App numero " + std::to_string(i);
        // Forty makers share the apps: number 43 gets "casa3" and the identifier
        // "org.casa3.app43", which stays unique because it ends with the app's own number.
        a.casa = "casa" + std::to_string(i % 40);
        a.bid = "org." + a.casa + ".app" + std::to_string(i);
        a.byte = 1'000'000 + i;
        a.versione = "2." + std::to_string(i % 10);
        QImage icona(128, 128, QImage::Format_ARGB32);
        // 37 and 360 have no common factor, so the hue repeats only after 360 apps.
        icona.fill(QColor::fromHsv(i * 37 % 360, 160, 220));
        const fs::path png = cartella / (a.bid + ".png");
        icona.save(QString::fromStdString(png.string()));
        OrigineDesktop o;
        o.tipo = TipoApp::flatpakUtente;
        o.idDesktop = a.bid;
        o.fileDesktop = (cartella / (a.bid + ".desktop")).string();
        // The temporary stream closes at the end of the statement, so the entry is complete on
        // disk before the icons are read. The icon is an absolute path, which needs no theme
        // lookup.
        std::ofstream(o.fileDesktop) << "[Desktop Entry]\nType=Application\nName=" << a.nome << "\nIcon=" << png.string() << "\n";
        // Nothing is created at this path; it serves as the key by which an app is ticked.
        a.percorso = (cartella / a.bid).string();
        a.desktop = o;
        app.push_back(std::move(a));
    }
    return app;
}

struct Elenco {
    fs::path cartella = fs::temp_directory_path() / ("velto-bench-elenco-" + std::to_string(::getpid()));
    PannelloDisinstalla pannello{ServiziPannelloDisinstalla{}};
    QScrollArea* scorre = nullptr;
    std::unique_ptr<QWidget> ospite = std::make_unique<QWidget>();
    ElencoAppDisegnato* elenco = nullptr;

    explicit Elenco(int quante) {
        svuotaIconeApp();
        auto app = appConIcone(cartella, quante);
        // Joined at once: `app` is borrowed by reference, and the decoding must be over before the
        // view exists. Running it on another thread keeps it off the interface thread's count.
        std::thread([&app] { disegnaIconeApp(app, 40); }).join();
        pannello.elenco().accogli(app);
        elenco = new ElencoAppDisegnato(pannello);
        scorre = scorrimentoSenzaBarre(elenco);
        scorre->setParent(ospite.get());
        scorre->setGeometry(0, 0, 640, 600);
        ospite->resize(640, 600);
        ospite->show();
        banco::gira(30);
    }
    ~Elenco() {
        // The view goes first because it was built on `pannello`, which must outlive it. The
        // folder is removed last, with an error code so that a failure cannot throw from the
        // destructor.
        ospite.reset();
        svuotaIconeApp();
        std::error_code e;
        fs::remove_all(cartella, e);
    }
};

void ridisegnoDopoUnaScelta(benchmark::State& stato) {
    Elenco e(static_cast<int>(stato.range(0)));
    // The count runs on across benchmarks, so the one at the start is subtracted. The result is a
    // total for the run, not a figure per iteration.
    const int prima = decodificheSulFiloPrincipale();
    const auto& app = e.pannello.elenco().app();
    std::size_t i = 0;
    for (auto _ : stato) {
        // Each iteration takes the next app in the list; with 500 apps, the 501st returns to the
        // first.
        e.pannello.elenco().impostaSceltaApp(SceltaResti::inverti(e.pannello.elenco().sceltaApp(), app[i++ % app.size()].percorso));
        e.elenco->aggiorna();
        // Grabbing paints the host at once into a pixmap, so the redraw is timed without waiting
        // for the event loop.
        benchmark::DoNotOptimize(e.ospite->grab());
    }
    stato.counters["decodifiche_sul_principale"] = decodificheSulFiloPrincipale() - prima;
}
BENCHMARK(ridisegnoDopoUnaScelta)->Arg(500)->ArgNames({"app"})->Unit(benchmark::kMillisecond);

void fotogrammaScorrendo(benchmark::State& stato) {
    Elenco e(static_cast<int>(stato.range(0)));
    const int prima = decodificheSulFiloPrincipale();
    QScrollBar* barra = e.scorre->verticalScrollBar();
    int passo = 0;
    for (auto _ : stato) {
        // Moves down 120 pixels a frame and wraps before the end: with a maximum of 1000, 960 is
        // followed by 1080 % 1000 = 80. The lower bound of 1 avoids a division by zero when the
        // list is too short to scroll.
        barra->setValue((passo += 120) % std::max(1, barra->maximum()));
        benchmark::DoNotOptimize(e.ospite->grab());
    }
    stato.counters["decodifiche_sul_principale"] = decodificheSulFiloPrincipale() - prima;
}
BENCHMARK(fotogrammaScorrendo)->Arg(500)->ArgNames({"app"})->Unit(benchmark::kMillisecond);

}  // namespace
