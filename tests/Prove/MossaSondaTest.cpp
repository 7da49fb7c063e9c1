// The frame sampler on a real (offscreen) window, the main loop's stopwatch,
// and the tool runner the probes read `ps` and `pgrep` through.
#include "Prove/MossaSonda.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <functional>

#include "AppProve.h"
#include "Prove/CronometroCiclo.h"
#include "Prove/StrumentiSonde.h"

namespace velto::Prove {
namespace {

QApplication& app() { return prova::appProve(); }

// Runs the main loop as the app does (sleeping between events, unlike
// QTest's waits) until the condition holds or the deadline passes.
bool nelCiclo(const std::function<bool()>& condizione, int limiteMs) {
    QEventLoop ciclo;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, &ciclo, [&] {
        if (condizione()) ciclo.quit();
    });
    guarda.start(5);
    QTimer::singleShot(limiteMs, &ciclo, &QEventLoop::quit);
    ciclo.exec();
    return condizione();
}

void occupaMs(double ms) {
    const double fine = tempoMedia() + ms / 1000;
    while (tempoMedia() < fine) {
    }
}

TEST(MossaSonda, RegistraIFotogrammiMuoveLaFinestraELaRimetteAPosto) {
    app();
    QWidget finestra;
    finestra.resize(200, 100);
    finestra.move(40, 30);
    finestra.show();
    MossaSonda sonda(&finestra);
    EXPECT_EQ(sonda.origine(), finestra.pos());
    EXPECT_FALSE(sonda.inCorso());

    sonda.impostaPeriodo(0.4);
    sonda.avvia();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finestra.pos().x() > 40 + 100; }, 30000)) << "half a slide is 250 points";
    EXPECT_EQ(finestra.pos().y(), 30);
    sonda.ferma();
    EXPECT_EQ(finestra.pos(), QPoint(40, 30)) << "stopped in the middle of a slide, back at the start";
    ASSERT_GE(sonda.tempi().size(), 2u);
    EXPECT_EQ(sonda.costi().size(), sonda.tempi().size()) << "every frame moved the window";
    EXPECT_EQ(sonda.t0(), sonda.tempi().front());
    for (const double d : intervalliMs(sonda.tempi())) EXPECT_GT(d, 0);
    const auto tempiFermi = sonda.tempi().size();
    QTest::qWait(50);
    EXPECT_EQ(sonda.tempi().size(), tempiFermi) << "no frame after the stop";

    // A new start forgets the samples and rests where the window now stands; a still probe costs nothing.
    finestra.move(60, 70);
    sonda.impostaMuovi(false);
    sonda.avvia();
    EXPECT_TRUE(sonda.tempi().empty());
    EXPECT_EQ(sonda.origine(), QPoint(60, 70));
    // A busy main thread makes one long interval, as a missed refresh does, not a burst of queued frames.
    QTimer::singleShot(30, [] { occupaMs(80); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ritardiFotogrammi(sonda.tempi(), 1000 / hzDellaFinestra(&finestra)).peggioreMs >= 70; }, 30000));
    sonda.ferma();
    EXPECT_TRUE(sonda.costi().empty());
    EXPECT_EQ(finestra.pos(), QPoint(60, 70));
    EXPECT_LT(sonda.tempi().size(), 400u);
}

TEST(MossaSonda, FinestraChiusaNienteFotogrammi) {
    app();
    auto* finestra = new QWidget;
    MossaSonda sonda(finestra);
    delete finestra;
    sonda.avvia();
    EXPECT_FALSE(sonda.inCorso());
    QTest::qWait(40);
    sonda.ferma();
    EXPECT_TRUE(sonda.tempi().empty());
    EXPECT_EQ(hzDellaFinestra(nullptr), 60);
}

TEST(CronometroCiclo, GiriDiLavoroDelCicloPrincipale) {
    // The rule on given instants: a turn of exactly 16 ms is not long, 16.01 ms is;
    // a sleep without a wake-up before it adds nothing.
    CronometroCiclo c;
    c.primaDiDormire(5.0);
    EXPECT_EQ(c.giri().totale, 0);
    c.risveglio(0.016);
    c.primaDiDormire(0.032);   // exactly 16 ms, also in binary
    c.risveglio(2.0);
    c.primaDiDormire(2.01601);
    c.primaDiDormire(2.5);
    EXPECT_EQ(c.giri().lunghi, 1);
    EXPECT_NEAR(c.giri().totale, 32.01, 1e-6);
    EXPECT_NEAR(c.giri().massimo, 16.01, 1e-6);
    EXPECT_EQ(c.giri().inizio, 0);

    // Listening to the real loop: a busy turn of 40 ms shows; after the stop nothing more adds.
    app();
    CronometroCiclo vivo;
    vivo.avvia();
    EXPECT_TRUE(vivo.inAscolto());
    // The busy work runs in a turn the stopwatch has seen begin: on a loaded
    // machine a timer may already be due when the loop first looks, and that
    // turn began before the stopwatch listened.
    ASSERT_TRUE(nelCiclo([&] {
        if (vivo.giri().inizio <= 0) return false;
        occupaMs(40);
        return true;
    }, 30000));
    ASSERT_TRUE(nelCiclo([&] { return vivo.giri().massimo >= 40; }, 30000));
    EXPECT_GE(vivo.giri().lunghi, 1);
    vivo.ferma();
    EXPECT_FALSE(vivo.inAscolto());
    const double totale = vivo.giri().totale;
    QTimer::singleShot(10, [] { occupaMs(30); });
    nelCiclo([] { return false; }, 80);
    EXPECT_EQ(vivo.giri().totale, totale);
    {
        CronometroCiclo lasciato;
        lasciato.avvia();
    }
    nelCiclo([] { return false; }, 20);   // a dropped stopwatch hears nothing more (and nothing touches it)
}

TEST(StrumentiSonde, StrumentiDiSistema) {
    EXPECT_EQ(testoComando("/bin/sh", {"-c", "printf 'a\\377b'; echo rumore >&2; exit 3"}), "a\xEF\xBF\xBD" "b")
        << "output only, bad bytes replaced, status ignored";
    EXPECT_EQ(testoComando("/non/esiste", {}), "");
    const auto mio = tempoProcessore(std::to_string(getpid()));
    ASSERT_TRUE(mio.has_value()) << "Debian's ps answers in minutes and seconds";
    EXPECT_GE(*mio, 0);
    EXPECT_EQ(tempoProcessore(""), std::nullopt);
    EXPECT_EQ(tempoProcessore("999999999"), std::nullopt);
}

}  // namespace
}  // namespace velto::Prove
