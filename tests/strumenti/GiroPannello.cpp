// Writes the menu-bar panel and the internet and devices panels, light and
// dark, fixed and scrolled, with hand-made figures (8 and 24 cores, a 2 TB
// disk, a hundred devices, long names), as PNG files into the folder given
// as the only argument (offscreen unless a display is chosen).
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "interfaccia/Monitor/MonitorFinto.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/EsecutoreQt.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "piattaforma/Luoghi.h"

namespace {

using namespace velto;

// Image pixels per logical point, on each side: a view 360 points wide, with its two margins of
// 16, makes a picture (360 + 32) * 2 = 784 pixels wide.
constexpr qreal scala = 2;

// The glass of the panel's window behind the view, 16 points around it.
QImage fotografa(QWidget* vista, Schema schema) {
    // The glass lives on the stack and only borrows the view: it becomes its parent for the
    // picture and gives it back before returning. The caller still owns the view afterwards.
    QWidget vetro;
    // Qt treats the widget as shown, with its layout and show events, but puts no window on the
    // display.
    vetro.setAttribute(Qt::WA_DontShowOnScreen);
    vetro.setAutoFillBackground(true);
    QPalette p = vetro.palette();
    p.setColor(QPalette::Window, schema == Schema::scuro ? QColor(34, 34, 35) : QColor(242, 241, 238));
    vetro.setPalette(p);
    // The view goes in before the glass is shown: showing a parent also shows the children it has
    // by then, while one added later would need a show() of its own.
    vista->setParent(&vetro);
    vista->move(16, 16);
    // The glass has no layout, so the view must arrive with its final size. One of 760 by 190
    // gives a glass of 792 by 222, and a picture of 1584 by 444 pixels.
    vetro.resize(vista->width() + 32, vista->height() + 32);
    impostaSchema(&vetro, schema);
    vetro.show();
    // The list's bottom fade comes in over a fifth of a second.
    QElapsedTimer t;
    // No exec() runs in this program, so animations and deferred layout advance only while events
    // are processed here. The 300 ms leave room beyond the 200 of the fade.
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QImage immagine(vetro.size() * scala, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that it draws in logical points over the doubled pixels;
    // without it the glass would fill only the top left quarter of the image.
    immagine.setDevicePixelRatio(scala);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    vetro.render(&pittore);
    pittore.end();
    // A parent widget deletes its children. Without this line the view would die with the glass at
    // the end of the function, and the caller's delete would then free it a second time.
    vista->setParent(nullptr);
    return immagine;
}

// One picture to take: the name becomes the start of the file name, so two scenes must not share
// it. The monitor is filled first and the view built on it afterwards. Both functions run once per
// colour scheme, each time on a new monitor, so crea must return a new widget every time, without
// a parent, for the caller to delete.
struct Scena {
    std::string nome;
    std::function<void(MotoreMonitor&)> riempi;
    std::function<QWidget*(Monitor&)> crea;
};

// Unbounded, the panel keeps its whole column; with the animations turned off
// (in main), its dots stand lit as soon as the picture shows it.
PannelloPuntini* pannello(Monitor& m, double altezza = std::numeric_limits<double>::infinity()) {
    return new PannelloPuntini(m, altezza, [] {});
}

// Within a scene the order of the calls counts: the general figures go in first, and the later
// calls change single readings on top of them.
std::vector<Scena> scene() {
    return {
        {"pannello-fisso-8core", [](MotoreMonitor& m) { prova::riempiMacchina(m, 8); },
         [](Monitor& m) { return pannello(m); }},
        {"pannello-fisso-24core-cento",
         [](MotoreMonitor& m) {
             prova::riempiMacchina(m, 24);
             prova::riempiCentoDispositivi(m);
             // 9 * 86400 is 777,600: nine days in seconds.
             prova::cambiaLetture(m, [&](LettureMonitor& r) { r.accesoDa = 9 * 86400; });
         },
         [](Monitor& m) { return pannello(m); }},
        {"pannello-scorso-in-fondo",
         [](MotoreMonitor& m) {
             prova::riempiMacchina(m, 24);
             prova::riempiCentoDispositivi(m);
         },
         [](Monitor& m) {
             // A finite height leaves part of the column out of sight and so gives the bar
             // something to scroll; with the default the whole column would be in view.
             auto* p = pannello(m, 560);
             p->scorre()->verticalScrollBar()->setValue(p->scorre()->verticalScrollBar()->maximum());
             return p;
         }},
        {"pannello-vuoto-prima-lettura",
         [](MotoreMonitor& m) {
             // Only the total memory is given, 16 GiB; every other reading stays as the new
             // monitor has it.
             prova::cambiaLetture(m, [&](LettureMonitor& r) { r.memoria.totale = 16ull << 30; });
         },
         [](Monitor& m) { return pannello(m); }},
        {"pannello-lavori-e-misura",
         [](MotoreMonitor& m) {
             prova::riempiMacchina(m, 8);
             // Sizes from 9 kB to 1.4 GB, 2,215,009,000 bytes in all, so small and large amounts
             // appear together.
             prova::trovataSpazzatura(m, {{"l", "Log vecchi delle app", "", {}, 812'000'000},
                                          {"r", "Rapporti di arresto", "", {}, 3'000'000},
                                          {"n", "Cache di npm", "", {}, 1'400'000'000},
                                          {"x", "Avanzi degli aggiornamenti", "", {}, 9'000}});
             prova::conLavoro(m, Lavoro::confermaPulizia);
             LetturaTest l;
             l.fase = FaseTest::download;
             l.download = 312.4;
             m.velocita().mostraLettura(l);
             prova::espulso(m, "BACKUP");
         },
         [](Monitor& m) { return pannello(m); }},
        {"pannello-scelta-app",
         [](MotoreMonitor& m) {
             prova::riempiMacchina(m, 8);
             prova::apriSu(m, Azione::libera, {AppDaChiudere{"/a", "Firefox ESR", 12, 3ull << 30, false},
                                               AppDaChiudere{"/b", std::string(200, 'N'), 1, 12ull << 30, true},
                                               AppDaChiudere{"/c", "Thunderbird", 0, 900ull << 20, false}});
             // Choosing by position relies on apriSu having filled the list, and on the list being
             // ordered by weight: the 12 GiB entry was given second, after one of 3 GiB, yet is
             // expected at 0.
             m.scegli(m.pannello().candidate[0]);   // the blocked one, the heaviest
         },
         [](Monitor& m) { return pannello(m); }},
        {"pannello-1tb-memoria-disco-enorme",
         [](MotoreMonitor& m) {
             prova::riempiMacchina(m, 64);
             prova::cambiaLetture(m, [&](LettureMonitor& r) { r.memoria.totale = 1536ull << 30; });
             // Figures out of range on purpose: 1800 GiB used out of 1536, free space below zero
             // and one core that is not a number. Writing core[3] needs at least four cores
             // already there, hence after riempiMacchina.
             prova::cambiaLetture(m, [&](LettureMonitor& r) { r.memoria.usata = 1800ull << 30; });
             prova::cambiaLetture(m, [&](LettureMonitor& r) { r.disco = StatoDisco{-5, 9'000'000'000'000'000}; });
             prova::cambiaLetture(m, [&](LettureMonitor& r) { r.core[3] = NAN; });
         },
         [](Monitor& m) { return pannello(m); }},
        {"internet-e-collegati",
         [](MotoreMonitor& m) { prova::riempiMacchina(m, 8); },
         [](Monitor& m) {
             // A plain container puts both panels in one picture, with 20 points between them (360
             // to 380) and a total width of 380 + 380 = 760. It is their parent, so deleting it
             // deletes them too; being translucent, it lets the glass show in the gap.
             auto* w = new QWidget;
             w->setAttribute(Qt::WA_TranslucentBackground);
             auto* i = new PannelloPuntiniInternet(m, w);
             auto* c = new PannelloPuntiniCollegati(m, w);
             i->setGeometry(0, 0, 360, 190);
             c->setGeometry(380, 0, 380, 190);
             w->resize(760, 190);
             return w;
         }},
    };
}

}  // namespace

// Takes each scene in both schemes and prints the path of each file it managed to save. The status
// is 64 for a wrong call, 1 when nothing was saved and 0 as soon as one picture was, so a missing
// one shows only in the printed list.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella>\n", argv[0]);
        return 64;
    }
    // Must come before QApplication, which picks its platform plugin while it is being
    // constructed. A platform already chosen in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    installaEsecutoreQt();
    fissaPreferenzeDesktop(true, false);
    std::error_code ec;
    // Fonts can be registered only once the application object exists, and must be there before
    // the first view measures its text. With the error code, a missing folder means no turns of
    // the loop instead of an exception.
    for (const auto& f : std::filesystem::directory_iterator(luoghi().risorse / "Caratteri", ec))
        QFontDatabase::addApplicationFont(QString::fromStdString(f.path().string()));
    std::filesystem::create_directories(argv[1], ec);
    int scritti = 0;
    for (const Scena& s : scene()) {
        for (Schema schema : {Schema::chiaro, Schema::scuro}) {
            // A new monitor for every picture, so nothing a scene or a view changed carries over
            // from the light one to the dark one.
            prova::MonitorFinto f;
            s.riempi(f.m());
            QWidget* vista = s.crea(*f.monitor);
            const auto file = std::filesystem::path(argv[1]) /
                              (s.nome + (schema == Schema::scuro ? "-scuro.png" : "-chiaro.png"));
            if (fotografa(vista, schema).save(QString::fromStdString(file.string()))) {
                std::printf("%s\n", file.c_str());
                ++scritti;
            }
            // The view was built on a reference to the monitor inside f, so it has to go before f
            // does at the end of this turn.
            delete vista;
        }
    }
    return scritti ? 0 : 1;
}
