// The alert centre end to end inside the app: a nearly full fixture disk shows
// the pill and nothing else; the throttle holds on an injected clock; the pill replaces itself,
// its buttons close it, and the status icon's dot follows.
#include "interfaccia/App/Avvisi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QSystemTrayIcon>

#include "../AppDiProva.h"
#include "../TestiDisegnati.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/Puntini/Tasti.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Orologio.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using namespace std::chrono_literals;

QString titoloPillola() {
    const auto* f = PillolaAvvisi::condivisa().finestra();
    if (!f) return {};
    const auto* l = f->findChild<QLabel*>("titolo");
    return l ? l->accessibleName() : QString();
}

class AvvisiInApp : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        impostaOrologio(orologio_);
        Avvisi::condiviso().impostaLetture(letture());
        consegne_ = QObject::connect(&Avvisi::condiviso(), &Avvisi::consegnato, [this](const AvvisoVisibile& a) {
            consegnati_.push_back(a);
        });
    }
    Avvisi::Letture letture() {
        Avvisi::Letture l;
        l.spazio = [this] { return spazio_; };
        l.testoPesante = [](TipoAvviso) { return std::string("pesante"); };
        return l;
    }
    void TearDown() override {
        QObject::disconnect(consegne_);
        PillolaAvvisi::condivisa().chiudi(true);
        PillolaAvvisi::condivisa().togliPuntino();
        PillolaAvvisi::condivisa().impostaPulsante(nullptr);
        Avvisi::condiviso().impostaLetture({});
        impostaOrologio(std::make_shared<OrologioDiSistema>());
        prova::smaltisciEventi();
    }

    prova::LuoghiDiProva luoghi_;
    std::shared_ptr<OrologioFinto> orologio_ =
        std::make_shared<OrologioFinto>(istanteDaSecondi(1'765'000'000));
    std::optional<SpazioDisco> spazio_ = SpazioDisco{400'000'000, 10'000'000'000};   // 4 % free
    std::vector<AvvisoVisibile> consegnati_;
    QMetaObject::Connection consegne_;
};

TEST_F(AvvisiInApp, DiscoQuasiPienoSoloNellaPillola) {
    Avvisi::condiviso().controllaDisco();
    EXPECT_EQ(titoloPillola(), "Disco quasi pieno: restano 400 MB");
    ASSERT_EQ(consegnati_.size(), 1u);
    EXPECT_EQ(consegnati_[0].testo, "Restano 400 MB liberi su 10 GB. Apri Velto per fare spazio.");

    // The throttle: six hours less a minute later nothing more; at six hours one more.
    orologio_->avanza(6h - 1min);
    Avvisi::condiviso().controllaDisco();
    EXPECT_EQ(consegnati_.size(), 1u);
    orologio_->avanza(1min);
    Avvisi::condiviso().controllaDisco();
    EXPECT_EQ(consegnati_.size(), 2u);

    // The settings' test alert is shown even with its kind switched off.
    impostaAvvisoAcceso(Impostazioni::condivise(), TipoAvviso::minaccia, false);
    Avvisi::mandaProva(TipoAvviso::minaccia);
    ASSERT_TRUE(prova::aspettaFinche([&] { return consegnati_.size() == 3; }));
    EXPECT_EQ(titoloPillola(), "File pericoloso trovato (prova)");
    impostaAvvisoAcceso(Impostazioni::condivise(), TipoAvviso::minaccia, true);
}

TEST_F(AvvisiInApp, DiscoEPressione) {
    spazio_ = SpazioDisco{1'000'000'000, 10'000'000'000};   // exactly 10 %
    Avvisi::condiviso().controllaDisco();
    spazio_ = SpazioDisco{5, 0};
    Avvisi::condiviso().controllaDisco();
    spazio_.reset();
    Avvisi::condiviso().controllaDisco();
    EXPECT_TRUE(consegnati_.empty());

    // An alert starts by taking a copy of the reading of the heavy apps, on
    // the calling thread; the reading here holds a token, so a copy shows at
    // once in the token's count, and the reading holds whoever calls it until
    // the end, so a copy cannot go before it is counted.
    const auto lascia = std::make_shared<std::atomic<bool>>(false);
    Avvisi::Letture trattenute;
    trattenute.spazio = [this] { return spazio_; };
    trattenute.testoPesante = [lascia](TipoAvviso) {
        while (!*lascia) std::this_thread::yield();
        return std::string("pesante");
    };
    Avvisi::condiviso().impostaLetture(trattenute);
    const long prima = lascia.use_count();
    Avvisi::condiviso().controllaMemoria(2);   // a warning alone
    Avvisi::condiviso().controllaCaldo(StatoTermico::nominale);
    Avvisi::condiviso().controllaCaldo(std::nullopt);
    EXPECT_EQ(lascia.use_count(), prima) << "an alert was started";
    impostaAvvisoAcceso(Impostazioni::condivise(), TipoAvviso::memoria, false);
    Avvisi::condiviso().controllaMemoria(4);
    EXPECT_EQ(lascia.use_count(), prima) << "an alert switched off was started";
    *lascia = true;
    Avvisi::condiviso().impostaLetture(letture());
    EXPECT_TRUE(consegnati_.empty());

    impostaAvvisoAcceso(Impostazioni::condivise(), TipoAvviso::memoria, true);
    Avvisi::condiviso().controllaMemoria(4);
    Avvisi::condiviso().controllaCaldo(StatoTermico::serio);
    ASSERT_TRUE(prova::aspettaFinche([&] { return consegnati_.size() == 2; }));
    EXPECT_EQ(consegnati_[0].testo, "pesante");
}

TEST_F(AvvisiInApp, PillolaSiSostituisceEIBottoniLaChiudono) {
    QSystemTrayIcon icona;
    icona.setIcon(QIcon(QPixmap(18, 18)));
    PillolaAvvisi& p = PillolaAvvisi::condivisa();
    p.impostaPulsante(&icona);
    int azioni = 0;
    p.mostra({"disco", "Primo", "uno", "Apri lo Spazio", false}, false, [&] { ++azioni; });
    QPointer<CorniceAvviso> prima = p.finestra();
    ASSERT_TRUE(prima);
    EXPECT_TRUE(p.puntino());
    p.mostra({"caldo", "Secondo", "due", "Vedi chi lavora", false}, false, [&] { ++azioni; });
    prova::smaltisciEventi();
    EXPECT_TRUE(!prima || !prima->isVisible());   // gone at once, without its exit
    EXPECT_EQ(titoloPillola(), "Secondo");
    ASSERT_TRUE(prova::aspettaFinche([&] { return p.finestra()->dentro() == 1.0; }));

    p.finestra()->pillola()->tastoAzione()->click();
    EXPECT_EQ(azioni, 1);
    EXPECT_EQ(p.finestra(), nullptr);
    EXPECT_FALSE(p.puntino());

    p.mostra({"disco", "Terzo", "tre", "Apri lo Spazio", false}, false, [&] { ++azioni; });
    p.finestra()->pillola()->tastoDopo()->click();
    EXPECT_EQ(azioni, 1);   // "Più tardi" only closes
    EXPECT_FALSE(p.puntino());

    // The dot stays after the pill until the panel opens.
    p.mostra({"disco", "Quarto", "quattro", "Apri lo Spazio", false}, false, [] {});
    p.chiudi(false);
    EXPECT_TRUE(p.puntino());
    Monitor::condiviso().aggiungiCliente("pannello");
    EXPECT_FALSE(p.puntino());
    Monitor::condiviso().togliCliente("pannello");
}

// The pill never takes the keyboard by itself; F6 in the window brings the
// keyboard to its first button, it stays while it holds the keyboard, F6
// takes the keyboard back, and Escape there is «Più tardi».
TEST_F(AvvisiInApp, LaPillolaSiRaggiungeDaTastieraERestaFinCheLaTiene) {
    QWidget finestra;
    finestra.setWindowTitle("Velto");
    auto* campo = new QLineEdit(&finestra);
    finestra.setGeometry(100, 100, 900, 600);
    finestra.show();
    // (The window system keeps a pill that asks for no keyboard from taking
    // it; the offscreen platform activates every window it shows: the test
    // gives the keyboard back to where the person was.)
    const auto alCampo = [&] {
        finestra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
        campo->setFocus();
        ASSERT_TRUE(prova::aspettaFinche([&] { return QApplication::focusWidget() == campo; }));
    };
    PillolaAvvisi& p = PillolaAvvisi::condivisa();
    const auto suoBottone = [&] {
        return prova::aspettaFinche([&] { return p.finestra() && QApplication::focusWidget() == p.finestra()->pillola()->tastoAzione(); });
    };
    int azioni = 0;
    alCampo();
    ASSERT_TRUE(prova::aspettaFinche([&] { return finestraOspite() == &finestra; }));
    p.mostra({"disco", "Disco quasi pieno", "testo", "Apri lo Spazio", false}, false, [&] { ++azioni; });
    alCampo();
    EXPECT_TRUE(p.scade());
    QTest::keyClick(campo, Qt::Key_F6);
    ASSERT_TRUE(suoBottone()) << "F6 brings the keyboard to the pill: "
                              << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "none")
                              << (p.finestra() && p.finestra()->isAncestorOf(QApplication::focusWidget()) ? " in the pill" : "");
    EXPECT_FALSE(p.scade()) << "it stays while it holds the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    ASSERT_TRUE(prova::aspettaFinche([&] { return QApplication::focusWidget() == campo; })) << "F6 again goes back";
    EXPECT_TRUE(p.scade()) << "from then on it has its time again";
    QTest::keyClick(campo, Qt::Key_F6);
    ASSERT_TRUE(suoBottone());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(p.finestra(), nullptr) << "Escape is «Più tardi»";
    EXPECT_TRUE(prova::aspettaFinche([&] { return QApplication::focusWidget() == campo; })) << "the keyboard goes back";
    EXPECT_EQ(azioni, 0);
    p.mostra({"disco", "Disco quasi pieno", "testo", "Apri lo Spazio", false}, false, [&] { ++azioni; });
    alCampo();
    QTest::keyClick(campo, Qt::Key_F6);
    ASSERT_TRUE(suoBottone());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(azioni, 1) << "its action pressed from the keyboard";

    // A pill whose time ran out while the person was elsewhere: F6 brings it back, until it is answered.
    p.mostra({"disco", "Disco quasi pieno", "testo", "Apri lo Spazio", false}, false, [&] { ++azioni; });
    alCampo();
    p.scaduta();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !p.finestra(); }));
    EXPECT_TRUE(p.mancata());
    QTest::keyClick(campo, Qt::Key_F6);
    ASSERT_TRUE(suoBottone()) << "F6 finds the alert that closed by itself";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(azioni, 2) << "and its action is the alert's own";
    EXPECT_FALSE(p.mancata());
    alCampo();
    QTest::keyClick(campo, Qt::Key_F6);
    prova::smaltisciEventi();
    EXPECT_EQ(p.finestra(), nullptr) << "an answered alert does not come back";
}

// An arrival's alert names its file: a long name with no blank to break at
// still reads whole in the pill's title and text, on as many lines as they take.
TEST_F(AvvisiInApp, LAvvisoDiUnArrivoNominaIlSuoFileIntero) {
    const std::string nome = "elaboratore_di_lunghi_nomi_per_provare_la_colonna_della_pillola_degli_avvisi.pdf.sh";
    const AvvisoVisibile a{"minaccia|x", "Copione scaricato: " + nome, testoAvvisoPericoloso("Download", nome),
                           "Apri l'Antivirus", true};
    PillolaAvviso pillola(a, Schema::chiaro);
    pillola.show();
    prova::smaltisciEventi();
    const auto* testo = pillola.findChild<QLabel*>("testo");
    ASSERT_TRUE(testo);
    EXPECT_TRUE(testo->accessibleName().contains(QString::fromStdString(nome)));
    for (const std::string& d : prova::difettiDeiTesti(pillola)) ADD_FAILURE() << d;
    EXPECT_EQ(pillola.findChild<QLabel*>("titolo")->accessibleName(), QString::fromStdString(a.titolo));
}

TEST_F(AvvisiInApp, PillolaSiAttaccaAllaFinestraInVista) {
    QWidget finestra;
    finestra.setWindowTitle("Velto");
    finestra.setGeometry(100, 100, 900, 600);
    finestra.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return finestraOspite() == &finestra; }));
    PillolaAvvisi& p = PillolaAvvisi::condivisa();
    p.mostra({"disco", "Attaccata", "testo", "Apri lo Spazio", false}, false, [] {});
    EXPECT_EQ(p.madre(), &finestra);
    ASSERT_TRUE(p.finestra()->inFinestra());
    const QRect f = finestra.frameGeometry();
    EXPECT_EQ(p.finestra()->geometry().right(), f.right() - 14);
    EXPECT_EQ(p.finestra()->y(), f.top() + 26);
    finestra.hide();
    p.mostra({"disco", "Sospesa", "testo", "Apri lo Spazio", false}, false, [] {});
    EXPECT_EQ(p.madre(), nullptr);
    EXPECT_FALSE(p.finestra()->inFinestra());
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// "Libera memoria" opens the app picker over the menu-bar panel alone: the big
// window is not told of a modal, so it keeps its page; the window's own
// request still shows the picker there.
TEST(LiberaMemoria, LaSceltaDellAvvisoStaSoloNelPannello) {
    prova::appDiProva();
    Monitor& m = Monitor::condiviso();
    auto azioneDelGuscio = [] { return StatoCondiviso::condiviso().lavori().azioneMonitor; };
    m.apriNelPannello(Azione::libera);
    EXPECT_EQ(m.m().pannello().azione, Azione::libera);
    EXPECT_FALSE(azioneDelGuscio().has_value());
    EXPECT_FALSE(modaleAperto(StatoCondiviso::condiviso().lavori()).has_value());
    m.annullaAzione();
    EXPECT_FALSE(m.m().pannello().azione.has_value());

    m.apriAzione(Azione::libera);
    EXPECT_EQ(azioneDelGuscio(), AzioneMonitor::libera);
    // The alert over an action the window opened: the panel takes it, the window lets go.
    m.apriNelPannello(Azione::libera);
    EXPECT_FALSE(azioneDelGuscio().has_value());
    m.annullaAzione();
    EXPECT_FALSE(azioneDelGuscio().has_value());
}

}  // namespace
}  // namespace velto
