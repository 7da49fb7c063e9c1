#include <gtest/gtest.h>

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/Visibilita.h"
#include "piattaforma/Orologio.h"

namespace velto::prova {
namespace {

// Counts the timer events and paints of `radice` and every object under it.
// Only those: in a program that has run other tests, their long-lived objects
// keep their own clocks.
class Contatore final : public QObject {
public:
    explicit Contatore(const QObject* radice) : radice_(radice) { QCoreApplication::instance()->installEventFilter(this); }
    ~Contatore() override { QCoreApplication::instance()->removeEventFilter(this); }
    int timer = 0, dipinture = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!sotto(o)) return false;
        if (e->type() == QEvent::Timer) ++timer;
        if (e->type() == QEvent::Paint) ++dipinture;
        return false;
    }

private:
    bool sotto(const QObject* o) const {
        for (; o; o = o->parent())
            if (o == radice_) return true;
        return false;
    }
    const QObject* radice_;
};

class Visibilita : public ::testing::Test {
protected:
    void SetUp() override { appDiProva(); }
};

// A window whose field runs the wave effect through ConTempo.
struct FinestraAnimata {
    std::unique_ptr<QWidget> radice = std::make_unique<QWidget>();
    SeguiVisibilita* segui = new SeguiVisibilita(radice.get());
    CampoPuntini* campo;
    ConTempo* tempo;
    int cambi = 0;

    explicit FinestraAnimata(Effetto effetto = Effetto::onda) {
        CampoPuntiniDati d;
        d.totale = 40, d.colonne = 8, d.pieni = 12, d.effetto = effetto;
        campo = new CampoPuntini(d);
        tempo = new ConTempo(campo, [c = campo](double t) { c->impostaTempo(t); });
        auto* l = new QVBoxLayout(radice.get());
        l->addWidget(tempo);
        QObject::connect(segui, &SeguiVisibilita::cambiata, [this] { ++cambi; });
        radice->resize(200, 150);
    }
};

TEST_F(Visibilita, NascondereERidurreFermanoLeDipintureDelCampo) {
    FinestraAnimata f;
    f.radice->show();
    EXPECT_TRUE(aspettaFinche([&] { return f.segui->si() && f.tempo->inMoto() && f.campo->dipinture() > 1; }));
    EXPECT_TRUE(f.segui->si());
    EXPECT_TRUE(f.tempo->inMoto());
    EXPECT_GT(f.campo->dipinture(), 1);

    f.radice->showMinimized();
    EXPECT_TRUE(aspettaFinche([&] { return !f.segui->si() && !f.tempo->inMoto(); }));
    EXPECT_FALSE(f.segui->si());
    EXPECT_FALSE(inVista(f.campo));
    EXPECT_FALSE(f.tempo->inMoto());
    const long long ferme = f.campo->dipinture();
    // Stopped; no paint and no second report may follow: only a window of time shows that.
    lasciaGirare(200);
    EXPECT_EQ(f.campo->dipinture(), ferme);
    EXPECT_EQ(f.cambi, 1);  // false, once

    f.radice->showNormal();
    EXPECT_TRUE(aspettaFinche([&] { return f.segui->si() && f.tempo->inMoto() && f.campo->dipinture() > ferme; }));
    EXPECT_TRUE(f.segui->si());
    EXPECT_TRUE(f.tempo->inMoto());
    EXPECT_GT(f.campo->dipinture(), ferme);

    f.radice->hide();
    f.radice->hide();
    EXPECT_TRUE(aspettaFinche([&] { return !f.segui->si() && !f.tempo->inMoto(); }));
    EXPECT_FALSE(f.segui->si());
    EXPECT_FALSE(f.tempo->inMoto());
    EXPECT_EQ(f.cambi, 3);
    const long long nascoste = f.campo->dipinture();
    // Stopped; no paint may follow: only a window of time shows that.
    lasciaGirare(200);
    EXPECT_EQ(f.campo->dipinture(), nascoste);
}

TEST_F(Visibilita, NienteSiMuoveNienteRidipingeNessunTimer) {
    FinestraAnimata f(Effetto::nessuno);
    f.tempo->impostaAttivo(false);
    f.radice->show();
    // Shown and drawn once; what follows must stay still.
    ASSERT_TRUE(aspettaFinche([&] { return f.segui->si() && f.campo->dipinture() > 0; }));
    // Nothing may start its clock: only a window of time shows that.
    lasciaGirare(100);
    EXPECT_FALSE(f.tempo->inMoto());
    EXPECT_DOUBLE_EQ(f.tempo->tempo(), 0);
    Contatore conta(f.radice.get());
    const long long prima = f.campo->dipinture();
    // No paint and no timer may come: only a window of time shows that.
    lasciaGirare(300);
    EXPECT_EQ(f.campo->dipinture(), prima);
    EXPECT_EQ(conta.dipinture, 0);
    EXPECT_EQ(conta.timer, 0);
}

TEST_F(Visibilita, ConTempoConsegnaIlTempoTrascorso) {
    auto finto = std::make_shared<OrologioFinto>(Orologio::Istante{} + std::chrono::hours(1000));
    impostaOrologio(finto);
    double visto = -1;
    auto* contenuto = new QWidget;
    ConTempo t(contenuto, [&](double s) { visto = s; });
    finto->avanza(std::chrono::milliseconds(1500));
    EXPECT_DOUBLE_EQ(t.tempo(), 1.5);
    t.impostaAttivo(false);
    EXPECT_DOUBLE_EQ(visto, 0);
    EXPECT_DOUBLE_EQ(t.tempo(), 0);
    t.impostaAttivo(true);
    EXPECT_DOUBLE_EQ(visto, 1.5);  // the true elapsed time, not time since it resumed
    impostaOrologio(std::make_shared<OrologioDiSistema>());
}

TEST_F(Visibilita, LaSondaNonPrendeIClicEDiceFalsoQuandoLasciaLaFinestra) {
    QWidget radice;
    auto* tasto = new QPushButton(QStringLiteral("Ok"), &radice);
    tasto->setGeometry(0, 0, 100, 40);
    auto* segui = new SeguiVisibilita(&radice);
    radice.resize(100, 40);
    radice.show();
    EXPECT_TRUE(aspettaFinche([&] { return radice.childAt(50, 20) == tasto; }));
    EXPECT_EQ(radice.childAt(50, 20), tasto);
    EXPECT_TRUE(segui->sonda()->testAttribute(Qt::WA_TransparentForMouseEvents));

    std::vector<bool> riportati;
    auto* sonda = new SondaVisibilita(&radice, [&](bool v) { riportati.push_back(v); });
    ASSERT_TRUE(aspettaFinche([&] { return !riportati.empty() && riportati.back(); }));
    ASSERT_FALSE(riportati.empty());
    EXPECT_TRUE(riportati.back());
    sonda->setParent(nullptr);  // out of any window
    EXPECT_TRUE(aspettaFinche([&] { return !riportati.back(); }));

    EXPECT_FALSE(riportati.back());
    delete sonda;  // a report queued for a probe that has gone is dropped
    smaltisciEventi();

    QWidget fuori;
    EXPECT_TRUE(inVista(&fuori));  // outside any root: visible
}

}  // namespace
}  // namespace velto::prova
