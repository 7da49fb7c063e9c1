// The delegate in this process (offscreen): the status item's panel, its
// closing ways, and where the alerts' buttons and the settings item lead.
#include "app/Delegato.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <memory>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/App/Aperti.h"
#include "interfaccia/App/Cornice.h"
#include "interfaccia/App/Monitor.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/FinestraGrande/PaginaRichiesta.h"
#include "motore/Controlli/MotoreControlli.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

class AmbienteDelegato : public ::testing::Environment {
public:
    void SetUp() override {
        luoghi_ = std::make_unique<prova::LuoghiDiProva>();
        Impostazioni::condivise();   // made inside the fixture home
    }
    void TearDown() override { luoghi_.reset(); }

private:
    std::unique_ptr<prova::LuoghiDiProva> luoghi_;
};
[[maybe_unused]] auto* const ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteDelegato);

QApplication& app() {
    static int argc = 1;
    static char nome[] = "prove_app";
    static char* argv[] = {nome, nullptr};
    static auto* a = new QApplication(argc, argv);
    return *a;
}

void gira(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ProvaDelegato : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        FinestraGrande::aggiornaRegole = nullptr;
        PaginaRichiesta::condivisa().impostaVoce(std::nullopt);
        d_ = std::make_unique<Delegato>();
        d_->avvia();   // a copy outside the installed path: no rule, no socket
        if (d_->grande().finestra()) d_->grande().finestra()->close();
        gira(20);
    }
    void TearDown() override {
        d_->chiudiPannello();
        if (d_->grande().finestra()) d_->grande().finestra()->close();
        gira(300);
        d_.reset();
    }
    std::unique_ptr<Delegato> d_;
};

TEST_F(ProvaDelegato, IlPannelloSiApreESiChiude) {
    ASSERT_NE(d_->voce(), nullptr);
    d_->clic();
    ASSERT_TRUE(d_->pannelloAperto());
    EXPECT_TRUE(Aperti::condivisi().apertiOra.contains("pannello"));
    EXPECT_TRUE(Monitor::condiviso().clienti().contains("pannello"));
    const QRect cornice = d_->finestraPannello()->geometry();
    EXPECT_EQ(cornice.width(), 502);
    const QScreen* s = QGuiApplication::primaryScreen();
    EXPECT_EQ(cornice.right(), s->geometry().right()) << "at the right edge of the screen";
    EXPECT_EQ(cornice.height(), s->availableGeometry().height());

    d_->clic();   // a second click closes it
    EXPECT_FALSE(d_->pannelloAperto());
    EXPECT_FALSE(Aperti::condivisi().apertiOra.contains("pannello"));
    EXPECT_FALSE(Monitor::condiviso().clienti().contains("pannello"));
    d_->clic();   // right after a close: nothing
    EXPECT_FALSE(d_->pannelloAperto());
    gira(450);
    d_->clic();   // later: it opens again
    EXPECT_TRUE(d_->pannelloAperto());
}

TEST_F(ProvaDelegato, EscapeChiudeIlPannello) {
    d_->apriPannello();
    ASSERT_TRUE(d_->pannelloAperto());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(d_->finestraPannello(), &escape);
    EXPECT_FALSE(d_->pannelloAperto());
}

TEST_F(ProvaDelegato, ApriVeltoChiudeIlPannelloPoiApreLaFinestra) {
    d_->apriPannello();
    auto* cornice = d_->finestraPannello()->findChild<Cornice*>();
    ASSERT_NE(cornice, nullptr);
    QAbstractButton* apri = nullptr;
    for (auto* b : cornice->contenuto()->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("Apri Velto")) apri = b;
    ASSERT_NE(apri, nullptr);
    apri->click();
    EXPECT_FALSE(d_->pannelloAperto());
    EXPECT_NE(d_->grande().finestra(), nullptr);
    // Closing the panel with the big window open leaves "finestra" in the open set.
    EXPECT_TRUE(Aperti::condivisi().apertiOra.contains("finestra"));
    EXPECT_FALSE(Aperti::condivisi().apertiOra.contains("pannello"));
}

TEST_F(ProvaDelegato, PaginePerAvvisiEImpostazioni) {
    struct Caso {
        std::optional<TipoAvviso> tipo;
        VoceIndice pagina;
    };
    for (const Caso& c : {Caso{TipoAvviso::caldo, VoceIndice::prestazioni}, Caso{TipoAvviso::disco, VoceIndice::spazio},
                          Caso{TipoAvviso::minaccia, VoceIndice::sicurezza},
                          Caso{TipoAvviso::cestino, VoceIndice::disinstalla}, Caso{std::nullopt, VoceIndice::sicurezza}}) {
        if (d_->grande().finestra()) d_->grande().finestra()->close();
        gira(20);
        d_->apriDaAvviso(c.tipo);
        ASSERT_NE(d_->grande().finestra(), nullptr);
        gira(20);
        EXPECT_EQ(PaginaRichiesta::condivisa().voce(), std::nullopt) << "the window consumed the request";
    }
    // Memory opens the panel and requests no page.
    d_->grande().finestra()->close();
    gira(20);
    d_->apriDaAvviso(TipoAvviso::memoria);
    EXPECT_TRUE(d_->pannelloAperto());
    EXPECT_EQ(d_->grande().finestra(), nullptr);
    d_->chiudiPannello();

    d_->apriImpostazioni();
    ASSERT_NE(d_->grande().finestra(), nullptr);
}

TEST_F(ProvaDelegato, ApriLAntivirusDaUnAvvisoMostraLaSceltaAncheDueVolte) {
    StatoAntivirus& antivirus = StatoAntivirusOsservato::condiviso().motore();
    MotoreControlli& controlli = MotoreControlli::condiviso();
    // The page was left on the quarantine list; then two alerts for the same arrival.
    antivirus.mostraQuarantena();
    ASSERT_EQ(antivirus.fase(), FaseAntivirus::quarantena);
    for (int volta = 0; volta < 2; ++volta) {
        d_->apriDaAvviso(TipoAvviso::minaccia);
        gira(20);
        ASSERT_NE(d_->grande().finestra(), nullptr);
        EXPECT_EQ(controlli.giro().fase(), Fase::di(FaseControllo::antivirus)) << volta;
        EXPECT_EQ(antivirus.fase(), FaseAntivirus::scelta) << volta;
    }
    controlli.giro().chiudiAntivirus();
    EXPECT_EQ(controlli.giro().fase(), Fase{});
}

TEST(IconaBarra, QuattroPuntiNeriSuFondoTrasparente) {
    app();
    const QIcon icona = iconaBarra(16);
    EXPECT_TRUE(icona.isMask());
    const QImage img = icona.pixmap(QSize(180, 180)).toImage().scaled(180, 180);
    auto alfa = [&](double x, double y) { return qAlpha(img.pixel(int(x * 10), int(y * 10))); };
    // Side 16 with a swell of 0.5: four dots of radius about 4 around (5, 5), (13, 5), (5, 13), (13, 13).
    for (const auto& [x, y] : {std::pair{5.0, 5.0}, {13.0, 5.0}, {5.0, 13.0}, {13.0, 13.0}}) {
        EXPECT_EQ(alfa(x, y), 255) << x << "," << y;
        EXPECT_EQ(qGray(img.pixel(int(x * 10), int(y * 10))), 0);
    }
    EXPECT_EQ(alfa(9.0, 9.0), 0) << "the middle stays empty";
    EXPECT_EQ(alfa(0.3, 0.3), 0);
}

TEST_F(ProvaDelegato, LaRichiestaDiUnaSecondaCopiaApreLaFinestra) {
    EXPECT_EQ(d_->grande().finestra(), nullptr);
    d_->richiestaFinestra();
    EXPECT_NE(d_->grande().finestra(), nullptr);
}

}  // namespace
}  // namespace velto
