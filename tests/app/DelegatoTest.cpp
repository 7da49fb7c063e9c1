// The delegate in this process (offscreen): the status item's panel, its
// closing ways, and where the alerts' buttons and the settings item lead.
#include "app/Delegato.h"
#include "app/AvvisiDiAvvio.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <functional>
#include <memory>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Aperti.h"
#include "interfaccia/App/Cornice.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TastiTondi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "motore/Avvisi/TipoAvviso.h"
#include "motore/Finestra/TestiFinestra.h"
#include "motore/Marchio/FormaIcona.h"
#include "motore/Puntini/Contrasto.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Avvio/TestiAvvio.h"
#include "motore/Impostazioni/TestiImpostazioni.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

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

// Runs the loop until `fatto` holds, for as long as a loaded machine may need; says whether it held.
template <class Condizione>
bool finche(Condizione fatto) {
    QElapsedTimer t;
    t.start();
    while (!fatto() && t.elapsed() < 30000) gira(10);
    return fatto();
}

class ProvaDelegato : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        FinestraGrande::impostaAggiornaRegole(nullptr);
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
    EXPECT_TRUE(Aperti::condivisi().apertiOra().contains("pannello"));
    EXPECT_TRUE(Monitor::condiviso().clienti().contains("pannello"));
    const QRect cornice = d_->finestraPannello()->geometry();
    EXPECT_EQ(cornice.width(), 502);
    const QScreen* s = QGuiApplication::primaryScreen();
    EXPECT_EQ(cornice.right(), s->geometry().right()) << "at the right edge of the screen";
    EXPECT_EQ(cornice.height(), s->availableGeometry().height());

    d_->clic();   // a second click closes it
    EXPECT_FALSE(d_->pannelloAperto());
    EXPECT_FALSE(Aperti::condivisi().apertiOra().contains("pannello"));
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
    EXPECT_TRUE(Aperti::condivisi().apertiOra().contains("finestra"));
    EXPECT_FALSE(Aperti::condivisi().apertiOra().contains("pannello"));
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
        EXPECT_TRUE(finche([] { return !PaginaRichiesta::condivisa().voce(); })) << "the window consumed the request";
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
        EXPECT_TRUE(finche([&] { return antivirus.fase() == FaseAntivirus::scelta; })) << volta;
        ASSERT_NE(d_->grande().finestra(), nullptr);
        EXPECT_EQ(controlli.giro().fase(), Fase::di(FaseControllo::antivirus)) << volta;
        EXPECT_EQ(antivirus.fase(), FaseAntivirus::scelta) << volta;
    }
    controlli.giro().chiudiAntivirus();
    EXPECT_EQ(controlli.giro().fase(), Fase{});
}

// A page asked for from outside the window (an alert's button reached by F6,
// the settings item) takes the keyboard: the person pressed a button that
// named it, so the keyboard is left neither on the sidebar nor on nothing.
TEST_F(ProvaDelegato, UnaPaginaChiestaDaFuoriPrendeLaTastiera) {
    d_->richiestaFinestra();
    QWidget* finestra = d_->grande().finestra();
    ASSERT_NE(finestra, nullptr);
    auto* puntini = finestra->findChild<FinestraPuntini*>();
    auto* barra = finestra->findChild<BarraIndice*>();
    ASSERT_NE(puntini, nullptr);
    ASSERT_NE(barra, nullptr);
    auto nellaPagina = [&] {
        const QWidget* f = QApplication::focusWidget();
        return f && f->window() == finestra && puntini->contenuto() && puntini->contenuto()->isAncestorOf(f) &&
               f->isVisible();
    };
    auto dove = [&] {
        const QWidget* f = QApplication::focusWidget();
        return std::string(f ? f->metaObject()->className() : "nothing");
    };
    auto premiInvio = [](QWidget* w) {
        QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent su(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &giu);
        QApplication::sendEvent(w, &su);
    };
    struct Caso {
        const char* dove;
        bool daLaPagina;   // else from the sidebar
        std::function<void()> richiesta;
    };
    const auto dallAvviso = [&] {
        PillolaAvvisi::condivisa().mostra({"prova", "File di prova", "In Download.", "Apri l'Antivirus", true}, false,
                                          [&] { d_->apriDaAvviso(TipoAvviso::minaccia); });
        ASSERT_TRUE(finche([] { return PillolaAvvisi::condivisa().finestra() != nullptr; }));
        PillolaAvvisi::condivisa().finestra()->alternaTastiera();   // F6
        QWidget* tasto = PillolaAvvisi::condivisa().finestra()->pillola()->tastoAzione();
        ASSERT_TRUE(finche([&] { return QApplication::focusWidget() == tasto; })) << dove();
        premiInvio(tasto);
    };
    for (const Caso& c : {Caso{"threat alert, keyboard on the page", true, dallAvviso},
                          Caso{"threat alert, keyboard on the sidebar", false, dallAvviso},
                          Caso{"settings item", false, [&] { d_->apriImpostazioni(); }}}) {
        finestra->activateWindow();
        if (c.daLaPagina) {
            d_->apriDaAvviso(std::nullopt);   // the security page, whose first control takes the keyboard
            ASSERT_TRUE(finche(nellaPagina)) << c.dove << ": " << dove();
        } else {
            barra->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(finche([&] { return QApplication::focusWidget() == barra; })) << c.dove;
        }
        c.richiesta();
        EXPECT_TRUE(finche(nellaPagina)) << c.dove << ": the keyboard is on " << dove();
        MotoreControlli::condiviso().giro().chiudiAntivirus();
        PillolaAvvisi::condivisa().chiudi(true);
    }
}

// The window's keys as the menu names them: the panel opens with its first
// control under the keyboard, and the editing keys reach the focused text
// (a command to paste) rather than the menu's entries, which only name them.
TEST_F(ProvaDelegato, ITastiDellaFinestraApronoIlPannelloECopiano) {
    d_->richiestaFinestra();
    QWidget* finestra = d_->grande().finestra();
    ASSERT_NE(finestra, nullptr);
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra, 30000));
    const QString comando = QStringLiteral("d=$(sudo mktemp -d /root/velto-XXXXXX) && sudo mv -- /a \"$d\"/");
    auto* testo = new TestoTinto(comando, QFont(), tintaInchiostro, true, finestra);
    testo->rendiCopiabile();
    testo->setGeometry(40, 80, 400, 60);
    testo->show();
    struct Caso {
        const char* come;
        Qt::FocusReason ragione;
        bool primaTuttoConCtrlA;
    };
    for (const Caso& c : {Caso{"reached by Tab, Ctrl+C", Qt::TabFocusReason, false},
                          Caso{"clicked, Ctrl+A then Ctrl+C", Qt::MouseFocusReason, true}}) {
        QGuiApplication::clipboard()->clear();
        testo->setSelection(0, 0);
        testo->setFocus(c.ragione);
        ASSERT_TRUE(finche([&] { return QApplication::focusWidget() == testo; })) << c.come;
        if (c.primaTuttoConCtrlA) QTest::keyClick(testo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(testo, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), comando) << c.come;
    }
    delete testo;

    QWidget* daDove = QApplication::focusWidget() ? QApplication::focusWidget() : finestra;
    QTest::keyClick(daDove, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(finche([&] { return d_->pannelloAperto(); })) << "Ctrl+Shift+P opens the panel";
    QWidget* pannello = d_->finestraPannello();
    EXPECT_TRUE(finche([&] {
        const QWidget* f = QApplication::focusWidget();
        return f && f != pannello && pannello->isAncestorOf(f) && f->isVisible() && (f->focusPolicy() & Qt::TabFocus);
    })) << "the keyboard is on the panel's first control, not "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

// The status icon is seen on the dark top bars of most desktops and on light
// ones: laid on each panel at the sizes panels use, each of its four dots
// stands 3:1 from the panel, or from the tile around it while the tile
// stands 3:1 from the panel.
TEST(IconaBarra, IPuntiSiVedonoSuUnPannelloScuroESuUnoChiaro) {
    app();
    const QIcon icona = iconaBarra(16);
    EXPECT_FALSE(icona.isMask()) << "a host that tints masks would tint the tile with the dots";
    const auto colore = [](QRgb c) { return Colore::da8bit(qRed(c), qGreen(c), qBlue(c)); };
    for (const QColor pannello : {QColor("#1D1D1D"), QColor("#000000"), QColor("#F6F5F4"), QColor("#FFFFFF"),
                                  QColor("#808080")}) {
        for (const int lato : {18, 22, 24, 36}) {
            QImage img(lato, lato, QImage::Format_ARGB32);
            img.fill(pannello);
            {
                QPainter p(&img);
                icona.paint(&p, QRect(0, 0, lato, lato));
            }
            // The dots of the launcher's icon at this size, and the tile between them.
            const FormaIcona f = formaIconaVelto(lato);
            const Colore fondo = colore(pannello.rgb());
            const Colore tessera = colore(img.pixel(lato / 2, lato / 2));
            for (const Rettangolo& r : f.punti) {
                const Colore punto = colore(img.pixel(int(r.x + r.larghezza / 2), int(r.y + r.altezza / 2)));
                const bool dalPannello = rapportoContrasto(punto, fondo) >= contrastoGrande;
                const bool dallaTessera = rapportoContrasto(punto, tessera) >= contrastoGrande &&
                                          rapportoContrasto(tessera, fondo) >= contrastoGrande;
                EXPECT_TRUE(dalPannello || dallaTessera) << pannello.name().toStdString() << " at " << lato << ": dot "
                                                         << rapportoContrasto(punto, fondo) << ":1 from the panel, "
                                                         << rapportoContrasto(punto, tessera) << ":1 from the tile";
            }
        }
    }
}

// The panel is found without knowing its key: the sidebar's button of the four
// dots opens it, from the pointer and from the keyboard, and names the key
// (its tooltip, and its description for a screen reader) that the window answers.
TEST_F(ProvaDelegato, IlTastoDellaBarraApreIlPannelloEDiceIlSuoTasto) {
    d_->richiestaFinestra();
    QWidget* finestra = d_->grande().finestra();
    ASSERT_NE(finestra, nullptr);
    auto* barra = finestra->findChild<BarraIndice*>();
    ASSERT_NE(barra, nullptr);
    TastoPannello* tasto = barra->tastoPannello();
    ASSERT_TRUE(finche([&] { return tasto->isVisible(); }));
    const QString nomeTasti = QString::fromUtf8(tastiPannello);
    EXPECT_TRUE(tasto->toolTip().contains(nomeTasti)) << tasto->toolTip().toStdString();
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(tasto);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(indicePannello));
    EXPECT_EQ(i->text(QAccessible::Description), nomeTasti);
    // The key it names is the one the window's own entry answers.
    QString voce;
    for (QAction* a : finestra->actions())
        if (a->shortcut() == tastiAprePannello()) voce = a->text();
    EXPECT_EQ(voce, QString::fromUtf8(indicePannello));
    EXPECT_EQ(QString(nomeTasti).replace(QStringLiteral("Maiusc"), QStringLiteral("Shift")),
              tastiAprePannello().toString(QKeySequence::PortableText));
    finestra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(finestra, 30000));
    tasto->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(finche([&] { return QApplication::focusWidget() == tasto; }));
    QTest::keyClick(tasto, Qt::Key_Space);
    ASSERT_TRUE(finche([&] { return d_->pannelloAperto(); })) << "Space on it opens the panel";
    d_->chiudiPannello();
    ASSERT_TRUE(finche([&] { return !d_->pannelloAperto(); }));
    // The pointer's click goes through the window, where the drag strip lies over the button.
    if (ConBenvenuto* benvenuto = ConBenvenuto::di(tasto)) benvenuto->chiudi();
    QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, tasto->mapTo(finestra, tasto->rect().center()));
    EXPECT_TRUE(finche([&] { return d_->pannelloAperto(); })) << "a click on it opens the panel";
}

TEST_F(ProvaDelegato, LaRichiestaDiUnaSecondaCopiaApreLaFinestra) {
    EXPECT_EQ(d_->grande().finestra(), nullptr);
    d_->richiestaFinestra();
    EXPECT_NE(d_->grande().finestra(), nullptr);
}

// A start that finds the settings file unreadable and the diary of a cleaning
// cut short tells both on the pill, one after the other: where the file went
// and which choices are back to their first value, then that the cleaning
// stopped and where the log is. The following start has nothing to say.
TEST(AvvisiDiAvvio, LaPartenzaDiceUnaVoltaImpostazioniEPuliziaInterrotta) {
    app();
    prova::LuoghiDiProva luoghi;
    const fs::path preferenze = luoghi.luoghi().preferenze();
    prova::scriviFile(preferenze, "non è un plist");
    Impostazioni::legaCondivise(preferenze);   // the first read of this start
    // No alert of the machine's own state may take the pill meanwhile.
    for (TipoAvviso t : tuttiGliAvvisi) impostaAvvisoAcceso(Impostazioni::condivise(), t, false);
    prova::scriviFile(luoghi.luoghi().supportoApp() / "pulizia-in-corso-1.md",
                      "\n## 1/1/26, 10:00 · analisi leggera dello spazio (interrotta a metà)\n\n"
                      "- in programma: Cache in ~/.cache/pip\n- in programma: Log\n- cominciata: Cache in ~/.cache/pip\n");
    auto testoPillola = [](const char* nome) {
        const auto* cornice = PillolaAvvisi::condivisa().finestra();
        const auto* l = cornice ? cornice->pillola()->findChild<QLabel*>(QString::fromLatin1(nome)) : nullptr;
        // As written: without the invisible breaks that let a long name wrap.
        return l ? l->text().remove(QChar(0x200B)).toStdString() : std::string();
    };
    std::vector<std::string> titoli, testi;
    {
        Delegato d;
        d.avvia();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && titoli.size() < 2) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const std::string titolo = testoPillola("titolo");
            if (titolo.empty() || (!titoli.empty() && titoli.back() == titolo)) continue;
            titoli.push_back(titolo);
            testi.push_back(testoPillola("testo"));
            PillolaAvvisi::condivisa().finestra()->pillola()->tastoDopo()->click();   // "Più tardi": the next one comes
        }
        if (d.grande().finestra()) d.grande().finestra()->close();
        gira(300);
    }
    ASSERT_EQ(titoli, (std::vector<std::string>{titoloImpostazioniMesseDaParte, titoloPuliziaInterrotta}));
    EXPECT_NE(testi[0].find("~/.config/velto/com.zelk.velto.plist.illeggibile-"), std::string::npos) << testi[0];
    EXPECT_NE(testi[0].find("le impronte si controllano con Team Cymru"), std::string::npos) << testi[0];
    EXPECT_NE(testi[1].find("(analisi leggera dello spazio), mentre toglieva «Cache in ~/.cache/pip»"), std::string::npos)
        << testi[1];
    EXPECT_NE(testi[1].find("~/.local/share/velto/Registro.md"), std::string::npos) << testi[1];

    // The following start: the file was set aside and the diary logged, so nothing is told again.
    Impostazioni::legaCondivise(preferenze);
    Delegato dopo;
    dopo.avvia();
    gira(2000);
    EXPECT_EQ(PillolaAvvisi::condivisa().finestra(), nullptr);
    if (dopo.grande().finestra()) dopo.grande().finestra()->close();
    gira(300);
}

// A folder of Velto's set aside at start is told on the pill and in the
// Registro: which folder, where it went, and how to have it back.
TEST(AvvisiDiAvvio, UnaCartellaMessaDaParteSiDiceConDoveEComeRiaverla) {
    prova::LuoghiDiProva luoghi;
    const fs::path dati = luoghi.luoghi().supportoApp();
    const fs::path altrove = dati.parent_path() / "velto.non-di-velto-1767225600";
    const auto avvisi = AvvisiDiAvvio::diQuestoAvvio(Impostazioni::condivise(), {}, {{dati, altrove}});
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0].avviso.titolo, titoloCartellaMessaDaParte);
    EXPECT_EQ(avvisi[0].azione, AvvisiDiAvvio::Azione::apriRegistro);
    const std::string& testo = avvisi[0].avviso.testo;
    EXPECT_NE(testo.find("«~/.local/share/velto» non era una cartella solo tua"), std::string::npos) << testo;
    EXPECT_NE(testo.find("rinomina «~/.local/share/velto.non-di-velto-1767225600» in «~/.local/share/velto»"),
              std::string::npos)
        << testo;
    const std::string registro = prova::leggiFile(luoghi.luoghi().registroPulizie());
    EXPECT_NE(registro.find("messa da parte in «~/.local/share/velto.non-di-velto-1767225600»"), std::string::npos)
        << registro;
}

// A folder of Velto's refused at start for its way (a folder on it that every
// user may write) is told on the pill: which folder, which folder on its way,
// and what makes it Velto's again; with Velto's data refused, the Registro
// that lives there is offered by no button.
TEST(AvvisiDiAvvio, UnaCartellaNonUsataPerLaSuaViaSiDiceConCosaFare) {
    for (const bool datiRifiutati : {false, true}) {
        SCOPED_TRACE(datiRifiutati ? "i dati rifiutati" : "la cache rifiutata");
        prova::LuoghiDiProva luoghi;
        Luoghi l = luoghi.luoghi();
        const fs::path cartella = datiRifiutati ? l.supportoApp() : l.cacheApp();
        l.datiRifiutati = datiRifiutati;
        impostaLuoghi(l);
        const auto avvisi = AvvisiDiAvvio::diQuestoAvvio(Impostazioni::condivise(), {}, {{cartella, {}, "/srv/comune"}});
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_EQ(avvisi[0].avviso.titolo, titoloCartellaNonUsata);
        const std::string& testo = avvisi[0].avviso.testo;
        EXPECT_NE(testo.find("«" + luoghi.luoghi().mostrato(cartella) + "» passa da «/srv/comune»"), std::string::npos) << testo;
        EXPECT_NE(testo.find("Velto non la usa e non ci scrive niente"), std::string::npos) << testo;
        EXPECT_EQ(avvisi[0].azione, datiRifiutati ? AvvisiDiAvvio::Azione::nessuna : AvvisiDiAvvio::Azione::apriRegistro);
        EXPECT_EQ(avvisi[0].avviso.tasto, datiRifiutati ? tastoHoCapito : tastoApriRegistro);
    }
}

}  // namespace
}  // namespace velto
