// The full view of one section of the check: its figure, the step text while
// it runs and its grid of rows once done, read from the controller and the
// monitor; only the live section moves.
#include "interfaccia/Controlli/GiroPieno.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLayout>
#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "Prove/Motore/EsempiControllo.h"
#include "interfaccia/Controlli/PezziGiro.h"
#include "interfaccia/Monitor/MonitorFinto.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "motore/Analisi/AnalisiSpazio.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

class GiroPienoProva : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        ServiziControlli s;
        s.analisiInProcesso = [] {
            return decodificaAnalisi(prova::leggiFile(std::filesystem::path(VELTO_CARTELLA_DATI_PROVE) / "Analisi/analisi-piena.json"));
        };
        c_.motore().impostaServizi(std::move(s));
    }
    prova::MonitorFinto f_;
    Controlli c_;
};

TEST_F(GiroPienoProva, UnaSezioneNonControllataMostraLaFiguraFermaEUnaRigaVuota) {
    for (Sezione s : tutteLeSezioni) {
        GiroPieno g(s, c_, nullptr);
        g.resize(900, 560);
        EXPECT_FALSE(g.viva());
        EXPECT_FALSE(g.orologio()->attivo()) << "a still figure has no clock";
        EXPECT_FALSE(g.esiti()->griglia());
        EXPECT_EQ(g.esiti()->testo(), " ") << "a blank that keeps the line's height";
        EXPECT_EQ(g.cifra()->numero(), "–") << "nothing read yet";
    }
    GiroPieno spazio(Sezione::spazio, c_, nullptr);
    EXPECT_EQ(spazio.cifra()->unita(), "GB liberi su 1 GB");
}

TEST_F(GiroPienoProva, LaSicurezzaInCorsoSegnaLaProtezioneCheStaGuardando) {
    GiroPieno g(Sezione::sicurezza, c_, nullptr);
    g.resize(900, 500);
    struct Caso {
        double avanzamento;
        std::optional<int> segnata;
    };
    // Four protections: each a quarter of the section's own progress.
    for (const Caso& k : {Caso{0.6, 2}, Caso{0.0, 0}, Caso{0.99, 3}, Caso{1.0, std::nullopt}}) {
        mostraInCorsoPerFoto(c_.motore(), Sezione::sicurezza, "Firewall", k.avanzamento);
        EXPECT_EQ(g.protezioni()->inControllo(), k.segnata) << k.avanzamento;
    }
    EXPECT_TRUE(g.viva());
    EXPECT_TRUE(g.orologio()->attivo()) << "the live section moves";
    EXPECT_EQ(g.esiti()->testo(), "Firewall…");
    // The rules' row is known only once the scan has read them: no count meanwhile, none to drop and rise.
    EXPECT_EQ(g.cifra()->numero(), "–") << "the section still works";
    EXPECT_EQ(g.cifra()->unita(), "protezioni attive su 4");
    EXPECT_EQ(g.protezioni()->diametro(), 58) << "500 high: a figure of 154, circles of 58";

    // Done: the grid of the section's rows, and nothing pulses any more.
    riempiDiEsempio(c_.motore());
    EXPECT_FALSE(g.viva());
    EXPECT_FALSE(g.orologio()->attivo());
    ASSERT_TRUE(g.esiti()->griglia());
    EXPECT_EQ(g.esiti()->righe(), c_.motore().giro().risultati().at(Sezione::sicurezza));
    EXPECT_EQ(g.cifra()->numero(), "3") << "the firewall is off in the samples";
    EXPECT_EQ(g.protezioni()->inControllo(), std::nullopt);
}

// Many rows under the protections (a check that found much, the arrivals
// beside) leave the figure less room than the texts' estimate: the figure
// takes what they leave, smaller circles with their texts whole, and the rows
// stay inside the panel rather than running off its bottom.
TEST_F(GiroPienoProva, LeRigheRestanoNelPannelloEIValoriInteri) {
    GiroControllo& giro = c_.motore().giro();
    std::vector<RigaRisultato> righe;
    for (const char* p : {"Protezione di sistema", "Cifratura del disco", "Firewall", "Regole contro i malware"})
        righe.push_back(RigaRisultato::nuova(p, "spenta", LivelloRiga::attenzione));
    for (int i = 0; i < 12; ++i)
        righe.push_back(RigaRisultato::nuova("Una riga da guardare " + std::to_string(i), "presenti", LivelloRiga::attenzione));
    giro.impostaRisultati(Sezione::sicurezza, righe);
    giro.impostaStato(Sezione::sicurezza, StatoControllo::fatto());
    // A window of its own size, as the app's is: the panel gets what it gives.
    QWidget finestra;
    finestra.setFixedSize(900, 455);
    GiroPieno g(Sezione::sicurezza, c_, nullptr);
    g.setParent(&finestra);
    g.setGeometry(0, 0, 900, 455);
    finestra.show();
    // The layouts placed now, outermost first, as a shown window places them.
    std::vector<QWidget*> fuori;
    for (QWidget* w = g.protezioni(); w; w = w == &g ? nullptr : w->parentWidget()) fuori.insert(fuori.begin(), w);
    for (QWidget* w : fuori)
        if (w->layout()) w->layout()->activate();
    const QWidget* figura = g.protezioni()->parentWidget();
    EXPECT_LE(g.protezioni()->minimumSizeHint().height(), figura->height()) << "the circles' texts fit the figure";
    EXPECT_GE(g.esiti()->mapTo(&g, QPoint(0, 0)).y(), figura->mapTo(&g, QPoint(0, figura->height())).y());
    // A block pressed below its height draws its rows over each other.
    const QWidget* esiti = g.esiti();
    const int serve = esiti->hasHeightForWidth() ? esiti->heightForWidth(esiti->width()) : esiti->sizeHint().height();
    EXPECT_GE(esiti->height(), serve) << "the rows get the height they need";
    EXPECT_LE(esiti->mapTo(&g, QPoint(0, esiti->height())).y(), g.height()) << "the rows end inside the panel";
    EXPECT_LT(g.protezioni()->diametro(), 44) << "smaller circles than the estimate's smallest";
}

// The result block is made again when its section changes case or rows, and
// only then: a running check's steps and fractions change its line in place.
TEST_F(GiroPienoProva, IlBloccoDegliEsitiSiRifaSoloQuandoLaSezioneCambia) {
    using S = StatoControllo;
    GiroControllo& giro = c_.motore().giro();
    GiroPieno g(Sezione::sicurezza, c_, nullptr);
    g.resize(900, 500);
    giro.impostaStato(Sezione::sicurezza, S::inCorso("Firewall", 0.1));
    struct Caso {
        const char* nome;
        std::function<void()> cambia;
        bool rifatto;
        QString testo;
    };
    const std::vector<Caso> casi{
        {"a fraction alone", [&] { giro.impostaStato(Sezione::sicurezza, S::inCorso("Firewall", 0.5)); }, false, "Firewall…"},
        {"a new step", [&] { giro.impostaStato(Sezione::sicurezza, S::inCorso("Cifratura", 0.6)); }, false, "Cifratura…"},
        {"another section", [&] { giro.impostaStato(Sezione::spazio, S::inCorso("Conto", 0.3)); }, false, "Cifratura…"},
        {"done", [&] { giro.impostaStato(Sezione::sicurezza, S::fatto()); }, true, ""},
        {"its rows",
         [&] { giro.impostaRisultati(Sezione::sicurezza, {RigaRisultato::nuova("Firewall", "spento", LivelloRiga::attenzione)}); },
         true, ""},
        {"another section's rows", [&] { giro.impostaRisultati(Sezione::spazio, {}); }, false, ""},
        {"checked again", [&] { giro.impostaStato(Sezione::sicurezza, S::inCorso("Comincio", 0.0)); }, true, "Comincio…"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<QWidget> prima = g.esiti()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(prima);
        k.cambia();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!prima, k.rifatto);
        EXPECT_EQ(g.esiti()->testo(), k.testo);
    }
}

TEST_F(GiroPienoProva, LoSpazioContaIlDiscoEMostraLaRigaDelDiscoSoloDaFermo) {
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) { r.disco = StatoDisco{123'000'000'000, 494'384'795'648}; });
    GiroPieno g(Sezione::spazio, c_, f_.monitor.get());
    g.resize(900, 700);
    EXPECT_EQ(g.cifra()->numero(), "123");
    EXPECT_EQ(g.cifra()->unita(), "GB liberi su 494 GB");
    riempiDiEsempio(c_.motore());
    ASSERT_TRUE(c_.motore().spazio().analisi());
    ASSERT_TRUE(c_.motore().spazio().analisi()->rigaDoveVaIlDisco()) << "the sample analysis has measures";
    EXPECT_TRUE(g.rigaDiscoMostrata());
    EXPECT_TRUE(g.esiti()->griglia()) << "the section is done: its grid, even when it has no rows";
    // Checked again: while it runs the earlier analysis' line and the map button go.
    mostraInCorsoPerFoto(c_.motore(), Sezione::spazio, "Conto", 0.3);
    EXPECT_FALSE(g.rigaDiscoMostrata());
    EXPECT_EQ(g.esiti()->testo(), "Conto…");
    // A new reading of the disk redraws the figure.
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) { r.disco = StatoDisco{4'000'000'000'000, 4'000'000'000'000}; });
    EXPECT_EQ(g.cifra()->numero(), "4");
    EXPECT_EQ(g.cifra()->unita(), "TB liberi su 4 TB");
}

TEST_F(GiroPienoProva, LePrestazioniLeggonoIlMonitorSenzaMaiElencareVelto) {
    prova::riempiMacchina(f_.m(), 8);
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) { r.primeApp.insert(r.primeApp.begin(), VoceApp{"v", "Velto", std::string("/opt/velto/bin/Velto"), 40, 0, 0}); });
    GiroPieno g(Sezione::prestazioni, c_, f_.monitor.get());
    g.resize(1000, 560);
    EXPECT_EQ(g.cifra()->numero(), QString::number(std::llround(f_.m().letture().cpu)));
    EXPECT_EQ(g.findChildren<RigaAppOccupata*>().size(), 2u) << "two busy apps besides Velto";
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) { r.cpuPronta = false; });
    EXPECT_EQ(g.cifra()->numero(), "–");
}

// A new reading moves the busy apps' shares and dots in the rows they have:
// the row of an app stays the same view, so the pointer resting on its cut
// name keeps its tooltip and a screen reader its place. A new app makes the rows anew.
TEST_F(GiroPienoProva, OgniLetturaTieneLeRigheDelleAppCheLavorano) {
    const std::string lungo = "elaboratore_di_lunghi_nomi_per_provare_la_colonna";
    prova::riempiMacchina(f_.m(), 8);
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) {
        r.primeApp = {VoceApp{"e", lungo, std::nullopt, 60, 0, 0}, VoceApp{"c", "cc1plus", std::nullopt, 40, 0, 0}};
    });
    GiroPieno g(Sezione::prestazioni, c_, f_.monitor.get());
    g.resize(700, 560);
    g.show();
    const auto prima = g.findChildren<RigaAppOccupata*>();
    ASSERT_EQ(prima.size(), 2u);
    const QPointer<RigaAppOccupata> riga = prima.front()->objectName() == QString::fromStdString(lungo) ? prima.front() : prima.back();
    ASSERT_EQ(riga->objectName(), QString::fromStdString(lungo));
    const double pieni = riga->pieni();
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) { r.primeApp[0].cpu = 90; });
    ASSERT_FALSE(riga.isNull()) << "the same app's row stays";
    EXPECT_GT(riga->pieni(), pieni) << "and shows the new share";
    EXPECT_EQ(g.findChildren<RigaAppOccupata*>().size(), 2u);
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) { r.primeApp[1] = VoceApp{"m", "make", std::nullopt, 30, 0, 0}; });
    const auto dopo = g.findChildren<RigaAppOccupata*>();
    EXPECT_EQ(dopo.size(), 2u);
    EXPECT_TRUE(std::any_of(dopo.begin(), dopo.end(), [](const RigaAppOccupata* r) { return r->objectName() == QStringLiteral("make"); }));
}

// In a column too narrow for the 30 dots on one line they go onto a second,
// and the row keeps the height that needs: neither the second line nor the
// foot of the name ("process_api"'s underscore) is cut.
TEST_F(GiroPienoProva, UnaRigaDiPuntiniAndataACapoNonTagliaIlNome) {
    prova::riempiMacchina(f_.m(), 8);
    prova::cambiaLetture(f_.m(), [&](LettureMonitor& r) {
        r.primeApp = {VoceApp{"p", "process_api", std::nullopt, 60, 0, 0}, VoceApp{"c", "cc1plus", std::nullopt, 40, 0, 0}};
    });
    GiroPieno g(Sezione::prestazioni, c_, f_.monitor.get());
    g.resize(700, 560);
    g.show();
    // The layout settles on the event loop, later on a busy machine.
    EXPECT_TRUE(prova::aspettaFinche([&] {
        const auto r = g.findChildren<RigaAppOccupata*>();
        return r.size() == 2 && std::all_of(r.begin(), r.end(), [](const RigaAppOccupata* x) {
                   return x->height() >= x->heightForWidth(x->width());
               });
    }));
    const auto righe = g.findChildren<RigaAppOccupata*>();

    ASSERT_EQ(righe.size(), 2u);
    for (const RigaAppOccupata* r : righe) {
        EXPECT_GT(r->heightForWidth(r->width()), r->sizeHint().height()) << "the dots take two lines here";
        EXPECT_GE(r->height(), r->heightForWidth(r->width())) << r->objectName().toStdString();
    }
}

}  // namespace
}  // namespace velto
