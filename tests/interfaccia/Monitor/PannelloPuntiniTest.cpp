/*
 * Drives the dotted monitor panel and its cards through a fake engine and checks what they show. A
 * test changes readings or the current job, then reads the live widgets, which follow the engine
 * through the Monitor built on it. Two tests build an engine of their own, whose speed test points
 * at a tool that does not exist. Layout, animations and minimum display times finish later, so
 * those checks poll with aspettaFinche, moving the test scheduler on where a clean or a search has
 * to end.
 */
#include "interfaccia/Monitor/PannelloPuntini.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <limits>

#include "MonitorFinto.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FinestraGrande/AmbienteGuscio.h"
#include "interfaccia/Monitor/CartePannello.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/Monitor/SceltaApp.h"
#include "interfaccia/Monitor/SeguiMonitor.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/PuntiniAntivirus.h"
#include "motore/Puntini/ScaleFigure.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/ParoleConAnello.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "motore/Monitor/TestVelocita.h"
#include "motore/Monitor/TestiPannello.h"

namespace velto {
namespace {

constexpr std::uint64_t GiB = 1ull << 30;

// The runs of dots the processor card draws, one per core (or group of cores).
std::size_t gruppiCore(const PannelloPuntini& p) {
    // Applies the grouping to the card's own values, so this counts runs of dots, which match the
    // cores one to one in the eight-core test.
    return raggruppaInMedie(p.processore()->core()->dati().valori, valoriCoreInFila).size();
}

// Counts the Escape presses that reach the object it watches.
struct ContaEscape final : QObject {
    int volte = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // Looks at presses alone, since a key click also sends a release. Returning false lets the
        // event go on, so watching changes nothing.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++volte;
        return false;
    }
};

class ProvaPannello : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        // The first flag is false here, which leaves animations on; the first test sets it to true
        // to have them off.
        fissaPreferenzeDesktop(false, true);
    }
    // Drops the fixed preferences, so they don't carry over into the tests that run next in the
    // same process.
    void TearDown() override { fissaPreferenzeDesktop(std::nullopt, std::nullopt); }

    // isVisibleTo(w) asks whether a caption would show if w did, so this also works on widgets
    // that were never shown themselves.
    std::vector<QString> testiDidascalie(QWidget* w) {
        std::vector<QString> r;
        for (auto* d : w->findChildren<Didascalia*>())
            if (d->isVisibleTo(w) && !d->testo().isEmpty()) r.push_back(d->testo());
        return r;
    }
    bool haDidascalia(QWidget* w, const QString& testo) {
        const auto t = testiDidascalie(w);
        return std::find(t.begin(), t.end(), testo) != t.end();
    }

    // The caption showing `testo`, once its layout has settled at its width:
    // its lines put back together are the whole text, each with its room.
    void siLeggeTutta(QWidget* w, const QString& testo) {
        // A failed ASSERT leaves this helper alone; the calling test goes on with its next line.
        ASSERT_TRUE(prova::aspettaFinche([&] { return haDidascalia(w, testo); }));
        Didascalia* d = nullptr;
        for (auto* x : w->findChildren<Didascalia*>())
            if (x->testo() == testo) d = x;
        ASSERT_NE(d, nullptr);
        // The layout settles on the event loop, later on a busy machine.
        prova::aspettaFinche([&] { return d->height() >= d->heightForWidth(d->width()); });
        const QStringList righe = d->righeA(d->width());
        ASSERT_FALSE(righe.isEmpty());
        // The lines may break at any space or after a hyphen.
        const auto senzaSpazi = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        // Spaces are stripped from both sides, so where the lines break doesn't matter: "speed"
        // and "test" on two lines equal "speed test". Text that was cut off would still show up as
        // a difference.
        EXPECT_EQ(senzaSpazi(righe.join(QString())).toStdString(), senzaSpazi(testo).toStdString()) << righe.join(" | ").toStdString();
        EXPECT_GE(d->height(), d->heightForWidth(d->width())) << "every line has its room";
    }

    // A new one for each test, built with the fixture object and so before SetUp runs.
    prova::MonitorFinto f;
};

TEST_F(ProvaPannello, FissoAccesoSubitoConLeCarteEIlTempoAcceso) {
    prova::riempiMacchina(f.m(), 8);
    // 604800 seconds are exactly seven days, the first value at which the restart hint appears;
    // 604799, further down, must take both the hint and the tooltip away again.
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.accesoDa = 604800; });
    // Set before the panel is built, so that it is lit without any entrance.
    fissaPreferenzeDesktop(true, true);
    PannelloPuntini p(*f.monitor, std::numeric_limits<double>::infinity(), [] {});
    p.show();
    EXPECT_EQ(p.height(), p.colonna()->height()) << "unbounded: the panel keeps its whole column";
    EXPECT_EQ(p.acceso(), 1) << "animations off: lit from the first frame";
    EXPECT_EQ(p.width(), 448);
    EXPECT_TRUE(p.rigaAccesoDa()->text().endsWith(QStringLiteral(" · riavvialo")));
    EXPECT_FALSE(p.testata()->toolTip().isEmpty());
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.accesoDa = 604799; });
    EXPECT_FALSE(p.rigaAccesoDa()->text().endsWith(QStringLiteral(" · riavvialo")));
    EXPECT_TRUE(p.testata()->toolTip().isEmpty());
    // With no uptime at all the whole row hides, rather than showing an empty figure.
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.accesoDa.reset(); });
    EXPECT_TRUE(p.rigaAccesoDa()->isHidden());

    EXPECT_EQ(p.processore()->cifra()->numero(), QString::number(qRound(f.m().letture().cpu)));
    EXPECT_EQ(gruppiCore(p), 8u);
    EXPECT_EQ(p.processore()->core()->dati().per, 4) << "four dots per core";
    // 15.3 GiB of 24 GiB, as every page writes memory.
    EXPECT_EQ(p.memoria()->cifra()->numero(), QStringLiteral("15,3"));
    EXPECT_EQ(p.memoria()->cifra()->unita(), QStringLiteral("di 24 GB"));
    // 612 GB free on a 2 TB disk: the free space takes the unit of its own size.
    EXPECT_EQ(p.disco()->cifra()->numero(), QStringLiteral("612"));
    EXPECT_EQ(p.disco()->cifra()->unita(), QStringLiteral("GB liberi"));
    // The devices card takes the height of the internet card, and never less than 80.
    EXPECT_EQ(p.collegati()->height(), std::max(p.cartaInternet()->height(), 80));
}

TEST_F(ProvaPannello, ScorrevoleSiAccendeEntrandoESiFermaAllAltezzaMassima) {
    prova::riempiMacchina(f.m(), 24);
    // Comes after riempiMacchina because it replaces the USB and Bluetooth lists with its own
    // fifty each.
    prova::riempiCentoDispositivi(f.m());
    PannelloPuntini p(*f.monitor, 400, [] {});
    ASSERT_NE(p.scorre(), nullptr);
    EXPECT_EQ(p.height(), 400) << "taller content scrolls inside the most the panel may take";
    EXPECT_GT(p.colonna()->height(), 400);
    // Animations are on in this test, so the panel starts unlit, and showing it is what sets the
    // entrance going.
    EXPECT_EQ(p.acceso(), 0);
    p.show();
    EXPECT_TRUE(prova::aspettaFinche([&] { return p.acceso() == 1; })) << "the dots fill in the entrance";
    // At rest nothing moves: no timer of the panel runs.
    EXPECT_TRUE(prova::aspettaFinche([&] {
        for (auto* t : p.findChildren<QTimer*>())
            if (t->isActive()) return false;
        for (auto* c : p.findChildren<ConTempo*>())
            if (c->inMoto()) return false;
        return true;
    }));
    // The wait above doesn't stop the test when it times out; these checks then name the class
    // that owns the timer still running.
    for (auto* t : p.findChildren<QTimer*>()) EXPECT_FALSE(t->isActive()) << t->parent()->metaObject()->className();
    for (auto* c : p.findChildren<ConTempo*>()) EXPECT_FALSE(c->inMoto());
}

TEST_F(ProvaPannello, ProcessoreMemoriaPrimaDellaLetturaELavori) {
    // Memory gets a total but the processor has no reading, which is the state just after a start:
    // a dash in place of the number.
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.memoria.totale = 16 * GiB; });
    PannelloPuntini p(*f.monitor, 900, [] {});
    EXPECT_EQ(p.processore()->cifra()->numero(), QStringLiteral("–"));
    EXPECT_EQ(gruppiCore(p), 8u) << "eight idle runs before the first reading";
    EXPECT_EQ(p.processore()->didascalia()->testo(), QString());

    // Looking for junk is the disk card's job, so to the memory and processor cards it is somebody
    // else's and their buttons go off.
    prova::conLavoro(f.m(), Lavoro::cercoSpazzatura);
    EXPECT_FALSE(p.memoria()->tasto()->isEnabled()) << "another job disables both buttons";
    EXPECT_FALSE(p.processore()->tasto()->isEnabled());
    EXPECT_TRUE(p.disco()->disco()->pulisci()->isEnabled() || !f.m().letture().disco) << "the disk card's own job";

    // Freeing memory is the memory card's own job: its button stays enabled and its title tells
    // what is going on.
    prova::conLavoro(f.m(), Lavoro::libero);
    EXPECT_TRUE(p.memoria()->tasto()->isEnabled());
    EXPECT_EQ(p.memoria()->tasto()->titoloMostrato(), QStringLiteral("Liberando"));
    EXPECT_EQ(p.memoria()->didascalia()->testo(), QStringLiteral("Chiudo le app rimaste aperte senza finestre…"));
}

TEST_F(ProvaPannello, DiscoSenzaLetturaOffertaELavoroAltrui) {
    DiscoPuntini d(*f.monitor);
    EXPECT_FALSE(d.tempo()->isVisibleTo(&d) || d.riga()->isVisibleTo(&d)) << "no disk reading: the card is empty";

    // The first figure is the free space and the second the total, so 500 - 200 = 300 GB are used.
    // At 2 GB a dot the whole disk takes 500 / 2 = 250 dots.
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.disco = StatoDisco{200'000'000'000, 500'000'000'000}; });
    EXPECT_EQ(d.campo()->dati().totale, 250);
    EXPECT_EQ(d.riga()->testo(), QStringLiteral("Occupati 300 GB di 500 GB · un puntino, 2 GB"));

    d.impostaAcceso(0);
    EXPECT_EQ(d.campo()->dati().pieni, 0) << "unlit: no used dot";
    d.impostaAcceso(1);

    // The search must have left its entries before the confirmation is taken up, since the button
    // adds up their sizes: 2,000,000 bytes read as 2 MB, in decimal units.
    prova::trovataSpazzatura(f.m(), {{"a", "Log vecchi", "", {}, 2'000'000}});
    prova::conLavoro(f.m(), Lavoro::confermaPulizia);
    EXPECT_FALSE(d.riga()->isVisibleTo(&d));
    EXPECT_EQ(d.elimina()->text(), QStringLiteral("Elimina 2 MB"));
    // Cancelling has to drop two things, the job and the junk that was found; otherwise a later
    // confirmation could offer an old list.
    d.annulla()->click();
    EXPECT_FALSE(f.m().pannello().lavoro.has_value());
    EXPECT_FALSE(f.m().pulizia().stato().spazzatura.has_value());

    // Another action's job turns the button off, while the card's own clean, next, keeps it on
    // with a title of its own.
    prova::conLavoro(f.m(), Lavoro::alleggerisco);
    EXPECT_FALSE(d.pulisci()->isEnabled());
    prova::conLavoro(f.m(), Lavoro::pulisco);
    EXPECT_TRUE(d.pulisci()->isEnabled());
    EXPECT_EQ(d.pulisci()->titoloMostrato(), QStringLiteral("Pulendo"));
    EXPECT_EQ(d.riga()->testo(), QStringLiteral("Pulisco…"));
    EXPECT_TRUE(d.tempo()->attivo());
}

// The end of a quick clean reads as every run's end: green only when all of
// it went, the warning colour when something stayed or nothing went.
TEST_F(ProvaPannello, FineDellaPuliziaNelColoreDiComeÈAndata) {
    DiscoPuntini d(*f.monitor);
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.disco = StatoDisco{200'000'000'000, 500'000'000'000}; });
    // The inks come from the card itself, so the expected colours follow the look it is drawn
    // with.
    const Inchiostri k = inchiostriDi(&d);
    // One case for each verdict: everything went, a part stayed, nothing went. The last two share
    // the warning colour, so they differ by their text alone.
    const std::vector<std::pair<EsitoPulizia, Colore>> casi{
        {{2'000'000, 0, 0, {}, Verdetto::fatto}, k.verde},
        {{1'000'000, 0, 0, {"Log vecchi: a.log non si è cancellato"}, Verdetto::inParte}, k.segnale},
        {{0, 0, 0, {"Log vecchi: a.log non si è cancellato"}, Verdetto::nonFatto}, k.segnale},
    };
    for (const auto& [esito, colore] : casi) {
        // Set before the click, because the fake quick clean hands back whatever this field holds
        // when it runs.
        f.esitoPulizia = esito;
        prova::trovataSpazzatura(f.m(), {{"a", "Log vecchi", "", {}, 2'000'000}});
        // Card and engine are the same in all three rounds; the wait below ends when no job is
        // left, so the next round starts from rest.
        prova::conLavoro(f.m(), Lavoro::confermaPulizia);
        d.elimina()->click();
        ASSERT_TRUE(prova::aspettaFinche([&] {
            prova::pianificatoreDiProva().passa();   // the clean's shortest time on screen, gone by
            return !f.m().pannello().lavoro;
        }));
        EXPECT_EQ(d.riga()->testo(), QString::fromStdString(rigaFinePuliziaRapida(esito)));
        EXPECT_EQ(d.riga()->colore(), qColore(colore)) << d.riga()->testo().toStdString();
    }
}

TEST_F(ProvaPannello, InternetMaiMisurataPoiDalVivo) {
    PannelloPuntiniInternet p(*f.monitor);
    p.impostaAcceso(0);   // as a host does until it has come into view
    EXPECT_TRUE(haDidascalia(&p, QStringLiteral("Mai misurata")));
    for (auto* c : p.findChildren<CifraRete*>()) EXPECT_EQ(c->numero(), QStringLiteral("–"));
    EXPECT_EQ(p.giu() + p.su(), 0);

    // The reading is handed straight to the speed test's state, so no measuring tool has to run.
    LetturaTest l;
    l.fase = FaseTest::download;
    l.download = 312.4;
    f.m().velocita().mostraLettura(l);
    EXPECT_EQ(p.giu(), 0) << "not come into view yet: the chart stays at zero";
    p.impostaAcceso(1);
    // One dot stands for 25 Mb/s, so 312.4 / 25 = 12.496 dots. The chart's cursor sits on the
    // whole part, 12.
    EXPECT_DOUBLE_EQ(p.giu(), 12.496);
    EXPECT_EQ(p.file()->dati().cursoreGiu, 12);
    EXPECT_TRUE(haDidascalia(&p, QStringLiteral("Mb/s · un puntino ogni 25")));
    EXPECT_EQ(p.findChild<Etichetta*>()->testoMostrato(), QStringLiteral("INTERNET · MISURO"));
    // With the pointer over it, the button of a running test offers to stop it.
    p.tasto()->impostaSopra(true);
    EXPECT_EQ(p.tasto()->titoloMostrato(), QStringLiteral("Ferma"));
}

TEST_F(ProvaPannello, MisuraSenzaStrumentoDiceCosaManca) {
    ServiziMonitor s;
    s.codaAsincrona = [](std::function<void()> l) { l(); };
    // Nothing exists at this path, so starting the measurement ends in the missing-tool error,
    // whatever is installed on the machine.
    s.nuovoTest = [] { return std::make_shared<TestVelocita>("/percorso/che/non/esiste/speedtest-cli"); };
    MotoreMonitor motore(std::move(s));
    Monitor monitor(motore);
    // As wide as at the foot of the main window's first page, where the
    // reason, with how to install the tool, is read whole, not cut after a line.
    QWidget pagina;
    auto* l = new QVBoxLayout(&pagina);
    auto* p = new PannelloPuntiniInternet(monitor);
    // Aligned to the top, the panel keeps the height it asks for. Stretched to the page's 400
    // pixels, it could hide a caption that asks for too little room.
    l->addWidget(p, 0, Qt::AlignTop);
    pagina.setFixedSize(320, 400);
    pagina.show();
    p->tasto()->click();
    siLeggeTutta(p, QString::fromStdString(testoErroreTest(ErroreTest::senzaStrumento)));
    // The failed start leaves an error behind but no reading.
    EXPECT_FALSE(motore.velocita().stato().lettura.has_value());
}

// In the menu-bar panel's card the same reason is read whole, with how to
// install the tool: the caption beside the button wraps instead of cutting it.
TEST_F(ProvaPannello, NellaCartaIlMotivoSiLeggeTutto) {
    ServiziMonitor s;
    s.codaAsincrona = [](std::function<void()> l) { l(); };
    s.nuovoTest = [] { return std::make_shared<TestVelocita>("/percorso/che/non/esiste/speedtest-cli"); };
    MotoreMonitor motore(std::move(s));
    Monitor monitor(motore);
    // Without a height limit the panel keeps its whole column, so the caption's room depends on
    // the card and not on scrolling.
    PannelloPuntini p(monitor, std::numeric_limits<double>::infinity(), [] {});
    p.show();
    auto* internet = p.findChild<ContenutoInternet*>();
    ASSERT_NE(internet, nullptr);
    internet->tasto()->click();
    siLeggeTutta(internet, QString::fromStdString(testoErroreTest(ErroreTest::senzaStrumento)));
}

TEST_F(ProvaPannello, CollegatiVuotoCentoENomiLunghi) {
    PannelloPuntiniCollegati pannello(*f.monitor);
    EXPECT_EQ(pannello.elenco()->righe(), 0) << "only the title when nothing is connected";
    // The same list with the card's options says that nothing is connected, where the page's panel
    // above has no rows and no such words.
    ElencoCollegati carta(*f.monitor, OpzioniCollegati::dellaCarta());
    EXPECT_TRUE(haDidascalia(&carta, QStringLiteral("Niente collegato")));

    // The ejection's outcome comes first and the empty list's caption stays below it, because the
    // ejected disk is no longer in the readings.
    prova::espulso(f.m(), "BACKUP");
    EXPECT_EQ(testiDidascalie(&carta),
              (std::vector<QString>{QStringLiteral("BACKUP espulso: puoi staccarlo"), QStringLiteral("Niente collegato")}));

    prova::riempiCentoDispositivi(f.m());
    EXPECT_EQ(pannello.elenco()->righe(), 100);
    // The height is asked for at the very width being set, so the rows are laid out as a 480-pixel
    // host would have them.
    pannello.resize(480, pannello.heightForWidth(480));
    const auto righe = pannello.findChildren<RigaDispositivo*>();
    ASSERT_EQ(righe.size(), 100);
    for (auto* r : righe) EXPECT_LE(r->width(), 480) << "a long name never widens the panel";
    bool senzaProprietario = false;
    // The long Bluetooth names are 200 letters followed by the owner, so an exact match means that
    // ending was removed. The long USB names start with another word and can't satisfy this by
    // accident.
    for (auto* r : righe) senzaProprietario |= r->nome() == QString(200, u'W');
    EXPECT_TRUE(senzaProprietario) << "the owner is cut from a Bluetooth name";
}

TEST_F(ProvaPannello, SceltaDellAppVuotaSceltaEBloccata) {
    SceltaApp s(*f.monitor, false, 30);
    EXPECT_TRUE(haDidascalia(&s, QStringLiteral("Nessuna app da chiudere.")));
    EXPECT_TRUE(s.righe().empty());
    EXPECT_EQ(s.testoInBasso(), QString());

    // The heaviest first: the blocked one, then Mail.
    prova::apriSu(f.m(), Azione::libera, {AppDaChiudere{"/a", "Mail", 1, 5 * GiB / 2, false},
                                          AppDaChiudere{"/b", "Ferma", 0, 12 * GiB, true}});
    // This app has no process in the fake folder, so the request to close it finds it gone and
    // leaves its message at the bottom.
    f.m().chiudiApp(AppDaChiudere{"/n", "Note", 0, GiB, false});
    ASSERT_EQ(s.righe().size(), 2u);
    // 2.5 GiB fill 10 dots, four to a GiB. At that rate 12 GiB would take 48, but 40 are expected,
    // so the row doesn't grow on in proportion.
    EXPECT_EQ(s.righe()[0]->campo()->dati().pieni, 40);
    EXPECT_EQ(s.righe()[1]->campo()->dati().pieni, 10);
    EXPECT_EQ(s.testoInBasso(), QStringLiteral("Note era già chiusa"));

    // Choosing the blocked app replaces the earlier message with the warning and turns the button
    // into a forced close. Clearing the choice brings the earlier message back.
    s.righe()[0]->click();
    ASSERT_TRUE(f.m().pannello().scelta.has_value());
    EXPECT_EQ(s.testoInBasso(),
              QStringLiteral("Ferma non risponde: la chiudo forzandola, le modifiche non salvate si perdono."));
    ASSERT_NE(s.conferma(), nullptr);
    EXPECT_EQ(s.conferma()->text(), QStringLiteral("Forza chiusura"));
    s.righe()[0]->click();
    EXPECT_FALSE(f.m().pannello().scelta.has_value()) << "a second tap on the chosen row clears the choice";
    EXPECT_EQ(s.testoInBasso(), QStringLiteral("Note era già chiusa"));

    // A second view on the same monitor, built as a page: it has no close button, and its width is
    // bounded.
    SceltaApp pagina(*f.monitor, true, 16);
    EXPECT_EQ(pagina.chiudi(), nullptr) << "in a page there is no close button";
    EXPECT_LE(pagina.maximumWidth(), 620);
}

TEST_F(ProvaPannello, LaSceltaCopreIlPannelloSoloPerLibera) {
    PannelloPuntini p(*f.monitor, 900, [] {});
    p.show();
    // This action opens in the engine too, yet the overlay must stay hidden; only the next one
    // covers the panel.
    f.m().apriAzione(Azione::alleggerisci);
    EXPECT_FALSE(p.scelta()->isVisible());
    f.m().apriAzione(Azione::libera);
    EXPECT_TRUE(p.scelta()->isVisible());
    EXPECT_EQ(p.scelta()->geometry(), p.rect());
    // Closing must end the action in the engine, not just hide the overlay.
    p.scelta()->chiudi()->click();
    EXPECT_FALSE(f.m().pannello().azione.has_value());
    EXPECT_FALSE(p.scelta()->isVisible());
}

// A quick clean by the keyboard, whether it cleaned or found nothing: its end's
// line takes the keyboard with its ring, «Pulisci» is one Tab away, and
// Escape there still reaches the panel's window, which closes on it.
TEST_F(ProvaPannello, LaFineDellaPuliziaRapidaPrendeLaTastiera) {
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.disco = StatoDisco{200'000'000'000, 500'000'000'000}; });
    f.esitoPulizia = {2'000'000, 0, 0, {}, Verdetto::fatto};
    // Polls a condition while moving the test scheduler on at each try; without that, the minimum
    // display times would hold the search and the clean on screen.
    const auto passa = [&](auto fatto) {
        return prova::aspettaFinche([&] {
            prova::pianificatoreDiProva().passa();   // the search's and the clean's shortest times on screen
            return fatto();
        });
    };
    for (const bool trovata : {true, false}) {
        SCOPED_TRACE(trovata ? "cleaned" : "nothing found");
        // The fake search returns this list. When it is empty there is nothing to confirm, so the
        // run ends without the second key press.
        f.spazzatura = trovata ? std::vector<VocePulizia>{{"a", "Log vecchi", "", {}, 2'000'000}} : std::vector<VocePulizia>{};
        QWidget finestra;
        ContaEscape escape;
        finestra.installEventFilter(&escape);
        // The window owns the card, so each round starts with a new pair while the engine stays
        // the same.
        auto* d = new DiscoPuntini(*f.monitor, OpzioniDisco{}, &finestra);
        d->resize(420, 200);
        finestra.show();
        finestra.activateWindow();
        // focusWidget() answers for the active window, so the keyboard checks below mean nothing
        // before this one is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
        // The Tab reason makes this focus count as the keyboard's rather than the mouse's.
        d->pulisci()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d->pulisci(), Qt::Key_Return);
        if (trovata) {
            ASSERT_TRUE(passa([&] { return f.m().pannello().lavoro == Lavoro::confermaPulizia && d->elimina()->isVisible(); }));
            d->elimina()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->elimina(), Qt::Key_Return);
        }
        // Both conditions are awaited together, because the focus may reach the line a little
        // after the job has ended.
        ASSERT_TRUE(passa([&] { return !f.m().pannello().lavoro && QApplication::focusWidget() == d->fine(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "nothing");
        EXPECT_EQ(d->fine()->accessibleName(), d->riga()->testo());
        EXPECT_TRUE(sonoParoleDellaFine(d->fine()));
        // Grabbing paints the line right now, so there is a drawing in which to look for the ring.
        d->fine()->grab();
        EXPECT_TRUE(anelloDisegnato(d->fine()).has_value()) << "the keyboard's ring is drawn round the line";
        QTest::keyClick(d->fine(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d->pulisci()) << "«Pulisci» one Tab away";
        // Sent to the line itself, although the focus has moved on. A key press that a widget
        // ignores climbs to its parents, which is how the window's filter gets to count it, once.
        QTest::keyClick(d->fine(), Qt::Key_Escape);
        EXPECT_EQ(escape.volte, 1) << "Escape on the line goes on to the window";
    }
}

}  // namespace
}  // namespace velto
