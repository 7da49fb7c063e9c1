/*
 * Tests the welcome first as still pictures drawn for a chosen second, then as the live
 * ConBenvenuto widget that covers a content widget, and last the small mark on its own. The live
 * tests depend on state shared by the process: the stored "benvenuto.visto", the
 * Benvenuto::condiviso() flags and the sound player. The fixture resets these around each of its
 * tests, and a recording output stands in for real sound so that what was started and stopped can
 * be read back.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "interfaccia/Marchio/Benvenuto.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Marchio/BenvenutoComposto.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "interfaccia/Marchio/Marchio.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Sonde.h"
#include "motore/Marchio/Marchio.h"
#include "motore/Marchio/TempiBenvenuto.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "supporto/SuoniRegistrati.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

// The time is an argument, so no clock or event loop is involved and the same second can be drawn
// in both schemes. The fill comes first because a new QImage holds undefined pixels.
QImage fotogramma(double t, Schema s) {
    QImage i(1200, 820, QImage::Format_ARGB32_Premultiplied);
    i.fill(qColore(Inchiostri::per(s).fondo));
    QPainter p(&i);
    disegnaBenvenutoComposto(p, QRectF(0, 0, 1200, 820), t, s, false);
    return i;
}

// Looks at every third pixel both ways, 400 by 274 points on the 1200 by 820 picture, and compares
// exactly: a single sample off the background colour gives false.
bool tuttoFondo(const QImage& i, Schema s) {
    const QColor f = qColore(Inchiostri::per(s).fondo);
    for (int y = 0; y < i.height(); y += 3)
        for (int x = 0; x < i.width(); x += 3)
            if (i.pixelColor(x, y) != f) return false;
    return true;
}

TEST(FotogrammiBenvenuto, AiTempiDellaStoria) {
    appDiProva();
    for (Schema s : {Schema::chiaro, Schema::scuro}) {
        const Inchiostri k = Inchiostri::per(s);
        EXPECT_TRUE(tuttoFondo(fotogramma(0, s), s)) << "at 0 nothing is visible";
        EXPECT_TRUE(tuttoFondo(fotogramma(5.62, s), s)) << "at 5.62 nothing is left";
        // At 3.0 the mark sits alone in the middle, 10 points up: pale green dots, a green star.
        const QImage tre = fotogramma(3.0, s);
        // The middle of the picture is (600, 410), so 10 points up puts the mark's centre at (600,
        // 400); the dot is sampled 30 points left of and above it.
        const Colore G = mescolaColoriDispositivo(k.verde, k.fondo, 0.22);
        EXPECT_TRUE(coloreVicino(tre.pixelColor(600 - 30, 400 - 30), G, 8));
        EXPECT_TRUE(coloreVicino(tre.pixelColor(600, 400), k.verde, 30));
        // At 4.5 mark and word stand side by side, centred; the mark in ink.
        const QImage quattro = fotogramma(4.5, s);
        const double W = larghezzaParolaBenvenuto();
        // Mark 86 wide, gap 34 and word W are centred on x = 600 as one block. Were W 280, the
        // block would be 400 wide and start at x = 400, with the mark's centre at 443 and the word
        // from 520.
        const double sinistra = 600 - (86 + 34 + W) / 2;
        EXPECT_TRUE(coloreVicino(quattro.pixelColor(int(sinistra + 21.5), 400 - 21), k.inchiostro, 4));
        EXPECT_TRUE(coloreVicino(quattro.pixelColor(int(sinistra + 43), 400), k.fondo, 4)) << "the star is gone";
        // A single row through the word crosses strokes and the gaps between them, so the ink
        // pixels are counted rather than expected all along it.
        int inchiostroNellaParola = 0;
        for (int x = int(sinistra + 120); x < int(sinistra + 120 + W); ++x)
            if (coloreVicino(quattro.pixelColor(x, 400), k.inchiostro, 10)) ++inchiostroNellaParola;
        EXPECT_GT(inchiostroNellaParola, 20) << "the word is there";
        bool firma = false;
        for (int x = 540; x < 660 && !firma; ++x)
            for (int y = 820 - 44 - 16; y < 820 - 44; ++y)
                if (quattro.pixelColor(x, y) != qColore(k.fondo)) firma = true;
        EXPECT_TRUE(firma) << "the signature, 44 points above the bottom";
    }
}

// The installed executable under the fixture root is this very program.
class FintaInstallazione {
public:
    // Must be made before the code that asks where the program runs from. create_symlink throws if
    // the link already exists, so a second one needs the first to have been destroyed.
    FintaInstallazione() {
        fs::create_directories(luoghi().eseguibileInstallato().parent_path());
        fs::create_symlink(eseguibileCorrente(), luoghi().eseguibileInstallato());
    }
    // Takes away the whole installation folder; remove_all deletes the link itself and does not
    // follow it, so the running test program stays.
    ~FintaInstallazione() { fs::remove_all(luoghi().installazione()); }
};

class Benvenuto_ : public ::testing::Test {
protected:
    // Starts from a user who has seen nothing and asked for nothing, whatever an earlier test
    // stored.
    void SetUp() override {
        appDiProva();
        Impostazioni::condivise().rimuovi("benvenuto.visto");
        Benvenuto::condiviso() = {};
        AmbienteSuoni a;
        // Delays come in seconds and become whole milliseconds, 0.25 giving 250. The callbacks run
        // from the event loop, so a sound's later steps happen only while a test lets events
        // through.
        a.dopo = [](double secondi, std::function<void()> f) {
            QTimer::singleShot(int(secondi * 1000), qApp, std::move(f));
        };
        impostaLettoreSuoni(std::make_shared<LettoreSuoni>(uscita, a));
    }
    void TearDown() override {
        impostaLettoreSuoni(nullptr);
        Impostazioni::condivise().rimuovi("benvenuto.visto");
        Benvenuto::condiviso() = {};
    }
    // Built with the fixture, before SetUp hands it to the player; sharing it lets a test read the
    // recorded sounds while the player uses them.
    std::shared_ptr<UscitaRegistrata> uscita = std::make_shared<UscitaRegistrata>();
};

// Three widgets in turn: the first shows the welcome and closes it, which leaves the key true; the
// second finds the key and stays without; the third shows it because richiesto outweighs the key,
// and making it clears the request.
TEST_F(Benvenuto_, LInstallataLoMostraUnaVoltaSola) {
    FintaInstallazione installata;
    ASSERT_TRUE(eseguitoDaInstallazione());
    {
        ConBenvenuto prima(new QWidget);
        EXPECT_TRUE(prima.mostra());
        prima.chiudi();
    }
    EXPECT_EQ(Impostazioni::condivise().booleano("benvenuto.visto"), true);
    ConBenvenuto dopo(new QWidget);
    EXPECT_FALSE(dopo.mostra()) << "never again";
    Benvenuto::condiviso().richiesto = true;
    ConBenvenuto chiesto(new QWidget);
    EXPECT_TRUE(chiesto.mostra()) << "a launch by hand asks for it anyway";
    EXPECT_FALSE(Benvenuto::condiviso().richiesto) << "the request is used once";
}

// No FintaInstallazione here, so the program counts as not installed: the welcome appears only on
// request, and closing it does not set the key as it does in the installed case.
TEST_F(Benvenuto_, AltroveNonSiScriveMai) {
    ASSERT_FALSE(eseguitoDaInstallazione());
    ConBenvenuto senza(new QWidget);
    EXPECT_FALSE(senza.mostra());
    Benvenuto::condiviso().richiesto = true;
    ConBenvenuto chiesto(new QWidget);
    ASSERT_TRUE(chiesto.mostra());
    chiesto.chiudi();
    EXPECT_FALSE(chiesto.mostra());
    EXPECT_FALSE(Impostazioni::condivise().booleano("benvenuto.visto"));
}

TEST_F(Benvenuto_, ParteQuandoSiVedeEUnClicLoSalta) {
    Benvenuto::condiviso().richiesto = true;
    ConBenvenuto c(new QWidget);
    c.resize(1200, 820);
    c.show();
    ASSERT_TRUE(aspettaFinche([&] { return c.inizio().has_value(); }));
    EXPECT_TRUE(Benvenuto::condiviso().partito);
    EXPECT_TRUE(c.inMoto());
    // The count is asserted first because front() and back() on an empty list would be undefined.
    // The first sound is the looping warm-up, the second the welcome itself.
    ASSERT_EQ(uscita->creati.size(), 2u);
    EXPECT_TRUE(uscita->creati.front()->ciclo && uscita->creati.front()->fermato) << "the warm-up copy stopped";
    EXPECT_TRUE(uscita->creati.back()->suonando) << "the welcome plays";
    EXPECT_TRUE(c.entrata().has_value());
    EXPECT_LT(*c.entrata(), 0) << "the content waits until 6.32 s";
    // mouseClick delivers to the widget it is given, so childAt picks the one lying on top at that
    // point, as a real click would.
    QTest::mouseClick(c.childAt(600, 400), Qt::LeftButton);
    EXPECT_TRUE(c.saltato());
    EXPECT_FALSE(c.entrata()) << "the content is fully in at once";
    QTest::mouseClick(c.childAt(600, 400), Qt::LeftButton);   // a second click changes nothing
    // Skipping lets the content in at once, but the welcome takes a while to go, so its end is
    // awaited before the motion and sound are checked.
    ASSERT_TRUE(aspettaFinche([&] { return !c.mostra(); }));
    EXPECT_FALSE(c.inMoto());
    EXPECT_TRUE(uscita->creati.back()->fermato) << "the sound faded out";
}

// The request is set just as in the test above; the one difference is that show() is not called,
// so being visible is what starts the welcome.
TEST_F(Benvenuto_, UnaFinestraMaiVistaAspetta) {
    Benvenuto::condiviso().richiesto = true;
    ConBenvenuto c(new QWidget);
    smaltisciEventi();
    // Nothing may start it: a window of time is the only way to see that.
    lasciaGirare(400);
    EXPECT_FALSE(c.inizio()) << "never shown, never started";
    EXPECT_FALSE(c.inMoto());
}

TEST(MarchioVista, ARiposoFermoEUnTocoLoFaSaltare) {
    appDiProva();
    auto uscita = std::make_shared<UscitaRegistrata>();
    impostaLettoreSuoni(std::make_shared<LettoreSuoni>(uscita, AmbienteSuoni{}));
    QWidget radice;
    auto* vivo = new MarchioVivo(27, &radice);
    radice.show();
    smaltisciEventi();
    // Shown and settled; nothing may set it moving: a window of time is the only way to see that.
    lasciaGirare(50);
    EXPECT_FALSE(vivo->marchio()->inMoto()) << "at rest no timer runs";
    // The point is about the middle of the 27-point mark.
    QTest::mouseClick(vivo, Qt::LeftButton, {}, QPoint(13, 13));
    EXPECT_TRUE(vivo->marchio()->inMoto());
    EXPECT_EQ(uscita->quanti("saluto"), 1u);
    EXPECT_TRUE(aspettaFinche([&] { return !vivo->marchio()->inMoto(); })) << "the greeting ends by itself";
    vivo->impostaBandiere(false, true, false);
    EXPECT_TRUE(vivo->marchio()->inMoto()) << "a sweep runs while working";
    // Going from working to no flag at all is what leaves ultimoFatto() true: the memory keeps
    // that work has just ended.
    vivo->impostaBandiere(false, false, false);
    EXPECT_TRUE(vivo->memoria().ultimoFatto());
    // No fixture cleans up here, so the player is taken out by hand for the tests that follow.
    impostaLettoreSuoni(nullptr);
}

TEST(MarchioVista, IlTempoFissoNonSiMuoveMai) {
    appDiProva();
    QWidget radice;
    auto* m = new Marchio(27, &radice);
    // A working mood would normally keep the mark moving, as the sweep above does; with the time
    // fixed at 0.3 before it is shown, it stays a still picture.
    m->impostaStoria({{UmoreMarchio::lavora(TintaMarchio::verde), 0}});
    m->impostaTempo(0.3);
    radice.show();
    smaltisciEventi();
    // Shown and settled; nothing may set it moving: a window of time is the only way to see that.
    lasciaGirare(30);
    EXPECT_FALSE(m->inMoto());
}

}  // namespace
}  // namespace velto::prova
