/*
 * Drives the drawn buttons, tabs, captions, figures and the modal frame as a user would, then
 * checks their state, their sounds and their pixels. Tests about sound or look use a fixture that
 * swaps in a recording player and clears the saved settings; the others only ask for the test
 * application. Pictures are taken by rendering a widget over the scheme's background and comparing
 * single pixels within a tolerance. Tests that send keys first wait for their window to be active,
 * and animated or laid-out values are awaited rather than read at once.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <functional>
#include <map>
#include <set>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Modale.h"
#include "interfaccia/Puntini/SceltaSchede.h"
#include "interfaccia/Puntini/Sonde.h"
#include "interfaccia/Puntini/StileTasto.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TastiTondi.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/SuoniRegistrati.h"

namespace velto::prova {
namespace {

// The process-wide player replaced by a recording one for the test's length.
class ConSuoniRegistrati : public ::testing::Test {
protected:
    void SetUp() override {
        appDiProva();
        Impostazioni::condivise().rimuovi("suoni.spenti");   // other tests may have left sounds off
        AmbienteSuoni a;
        // The setting is read again at each call, so a test that toggles it is seen by the player
        // already built. No saved value means sounds are on.
        a.spenti = [] { return Impostazioni::condivise().booleano("suoni.spenti").value_or(false); };
        impostaLettoreSuoni(std::make_shared<LettoreSuoni>(uscita, a));
    }
    void TearDown() override {
        impostaLettoreSuoni(nullptr);
        Impostazioni::condivise().rimuovi("suoni.spenti");
        Impostazioni::condivise().rimuovi("aspetto");
        // The look is applied again only after its setting is gone, otherwise the one chosen by
        // the test would carry over to the next.
        AspettoApp::condiviso().applica();
    }
    // Shared with the player made in SetUp, so the test can read here what the player was asked to
    // sound.
    std::shared_ptr<UscitaRegistrata> uscita = std::make_shared<UscitaRegistrata>();
};

// Sends only the release, without a press before it, because the choice of a tab is made on
// release. The event is delivered directly, so its effects are visible as soon as this returns.
void rilascia(QWidget& w, QPointF dove) {
    QMouseEvent su(QEvent::MouseButtonRelease, dove, w.mapToGlobal(dove), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &su);
}

using Schede = ConSuoniRegistrati;

TEST_F(Schede, UnaSchedaNuovaSuonaUnClicSoloUnoEQuellaSceltaNiente) {
    SceltaSchede s({{0, QStringLiteral("Disco")}, {1, QStringLiteral("Memoria")}}, 0);
    std::vector<int> cambi;
    QObject::connect(&s, &SceltaSchede::sceltaCambiata, [&](int v) { cambi.push_back(v); });
    // The widget is never shown, so no layout gives it a size; it needs one before its tab
    // rectangles are used.
    s.resize(s.sizeHint());
    rilascia(s, s.rettangoloScheda(1).center());
    EXPECT_EQ(uscita->quanti("clic-"), 1u);
    EXPECT_EQ(s.scelta(), 1);
    rilascia(s, s.rettangoloScheda(1).center());
    EXPECT_EQ(uscita->quanti("clic-"), 1u) << "the chosen tab plays nothing";
    EXPECT_EQ(cambi, std::vector<int>{1});
    // A release 5 points past the right edge chooses nothing. The next check counts sounds of
    // every name, so the first click must still be the only one.
    rilascia(s, QPointF(s.width() + 5, 5));
    EXPECT_EQ(uscita->suonati().size(), 1u);
}

using Suoni = ConSuoniRegistrati;

TEST_F(Suoni, IlTastoDeiSuoniSpegneMutoERiaccendeConUnClic) {
    TastoSuoni t;
    EXPECT_EQ(t.toolTip(), QStringLiteral("Spegni i suoni"));
    t.click();
    EXPECT_EQ(Impostazioni::condivise().booleano("suoni.spenti"), true);
    // Switching off is silent and switching on clicks, so in both directions the new setting must
    // be saved before the player is asked for a sound.
    EXPECT_TRUE(uscita->creati.empty());
    EXPECT_EQ(t.accessibleName(), QStringLiteral("Accendi i suoni di Velto"));
    t.click();
    EXPECT_EQ(Impostazioni::condivise().booleano("suoni.spenti"), false);
    EXPECT_EQ(uscita->quanti("clic-"), 1u);
}

TEST_F(Suoni, IlTastoDellAspettoNonScegliePiuIlSistema) {
    // The capital letter makes this differ from the stored value "scuro", so it is not recognised.
    // From there the button only swaps two values: the first click writes "scuro", the second
    // "chiaro".
    Impostazioni::condivise().scrivi("aspetto", ValoreImpostazione{std::string("Scuro")});
    AspettoApp::condiviso().applica();
    TastoAspetto t;
    EXPECT_EQ(t.toolTip(), QStringLiteral("Passa al nero")) << "an unknown value counts as light";
    t.click();
    EXPECT_EQ(Impostazioni::condivise().testo("aspetto"), "scuro");
    EXPECT_EQ(t.toolTip(), QStringLiteral("Passa al bianco"));
    t.click();
    EXPECT_EQ(Impostazioni::condivise().testo("aspetto"), "chiaro");
}

TEST(TastiConferma, InvioPremeIlSiEEscLAnnulla) {
    appDiProva();
    QWidget finestra;
    auto* l = new QHBoxLayout(&finestra);
    std::map<QString, int> premuti;
    // The last three titles are near misses: "Si" without its accent, a longer word that begins
    // with "Sì", and more text after "Annulla". None of them may answer to the keys.
    for (const char* titolo : {"Sì, togli per sempre", "Annulla", "Si, sposta", "Sìx", "Annulla tutto"}) {
        auto* t = new TastoPunti(QString::fromUtf8(titolo));
        // The button is captured by value because the variable ends with each turn of the loop,
        // while the map must be the shared one.
        QObject::connect(t, &QAbstractButton::clicked, [&premuti, t] { ++premuti[t->text()]; });
        l->addWidget(t);
    }
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    QTest::keyClick(&finestra, Qt::Key_Return);
    QTest::keyClick(&finestra, Qt::Key_Escape);
    QTest::keyClick(&finestra, Qt::Key_Enter);
    // Return and Enter each press the yes button, hence 2, and Escape presses the cancel button
    // once. Comparing whole maps also proves that no other button was clicked, since a click would
    // have added its title.
    const std::map<QString, int> attesi{{QString::fromUtf8("Sì, togli per sempre"), 2}, {QStringLiteral("Annulla"), 1}};
    EXPECT_EQ(premuti, attesi);
}

TEST(TastiConferma, UnTastoSpentoNonRisponde) {
    appDiProva();
    QWidget finestra;
    auto* t = new TastoPunti(QStringLiteral("Sì, sposta"), {}, &finestra);
    int premuto = 0;
    QObject::connect(t, &QAbstractButton::clicked, [&] { ++premuto; });
    // Return finds a button with a matching title, but a disabled one must swallow nothing and
    // stay unpressed.
    t->setEnabled(false);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    QTest::keyClick(&finestra, Qt::Key_Return);
    EXPECT_EQ(premuto, 0);
}

// A button drawn on its own background, as the page shows it.
QImage foto(QWidget& w, Schema s) {
    // The temporary parent supplies the scheme, which widgets take from their nearest ancestor.
    // The picture is at least 160 wide and as high as the size hint.
    QWidget radice;
    impostaSchema(&radice, s);
    w.setParent(&radice);
    w.resize(w.sizeHint().expandedTo(QSize(160, 0)));
    QImage i(w.size(), QImage::Format_ARGB32_Premultiplied);
    // Only the widget's own drawing is rendered, so the page's background is painted first for
    // translucent faces to blend with.
    i.fill(qColore(Inchiostri::per(s).fondo));
    w.render(&i, QPoint(), QRegion(), QWidget::DrawChildren);
    // Callers keep the button on the stack: it must leave the parent before that is destroyed, or
    // the parent would delete it.
    w.setParent(nullptr);
    return i;
}

TEST(StileTasto, SpentoSottoIlPuntatoreComeARiposoAlQuarantaPerCento) {
    appDiProva();
    for (Schema s : {Schema::chiaro, Schema::scuro}) {
        const Inchiostri k = Inchiostri::per(s);
        TastoPunti riposo(QStringLiteral("x"));
        TastoPunti spento(QStringLiteral("x"));
        // The pointer is put over the button before it is disabled, so the hover state is there
        // and must be ignored.
        spento.impostaSopra(true);
        spento.setEnabled(false);
        const double velo = s == Schema::scuro ? 0.2 : 0.16;
        // The pixel at (8, 18) lies on the face at half its height of 36, far from the centred
        // letter. At rest the ink covers the background by 0.2 in dark and 0.16 in light;
        // disabled, 0.4 of that leaves 0.08 and 0.064.
        EXPECT_TRUE(coloreVicino(foto(riposo, s).pixelColor(8, 18), prova::sovrapposto(k.fondo, k.inchiostro, velo)));
        EXPECT_TRUE(coloreVicino(foto(spento, s).pixelColor(8, 18),
                                 prova::sovrapposto(k.fondo, k.inchiostro, velo * 0.4)));
        TastoPunti pieno(QStringLiteral("x"), OpzioniTastoPunti{.pieno = true, .colore = {}, .coloreSopra = {},
                                                                .tintaSoloSopra = false, .lavora = false,
                                                                .compatto = false});
        EXPECT_TRUE(coloreVicino(foto(pieno, s).pixelColor(8, 18), k.inchiostro)) << "no tint: the ink";
    }
}

// The keyboard's focus shows on each kind of drawn button, light and dark: the
// ring changes the button's picture, and along its middle row, from the left
// edge in, both the ink and the background stand out, whatever the face.
TEST(StileTasto, IlFuocoDellaTastieraSiVedeSuOgniTastoNeiDueSchemi) {
    appDiProva();
    // Functions rather than buttons, because each scheme needs a fresh one that its window then
    // owns and destroys.
    const struct {
        const char* nome;
        std::function<QAbstractButton*()> fai;
    } casi[] = {
        {"Annulla", [] { return tastoPuntiLargo(QStringLiteral("Annulla"), false, 120); }},
        {"Sì, sposta", [] { return tastoPuntiLargo(QStringLiteral("Sì, sposta"), true, 160); }},
        {"discreto", [] { return new TastoDiscreto(QStringLiteral("Dettagli")); }},
        {"grande", [] { return new TastoGrande(QStringLiteral("Fatto"), std::nullopt, 160); }},
        {"tondo", [] { return new TastoSuoni; }},
    };
    for (const Schema s : {Schema::chiaro, Schema::scuro})
        for (const auto& caso : casi) {
            const std::string quale = std::string(caso.nome) + (s == Schema::scuro ? ", scuro" : ", chiaro");
            const Inchiostri k = Inchiostri::per(s);
            QWidget finestra;
            impostaSchema(&finestra, s);
            QPalette fondo = finestra.palette();
            // The window is filled with the scheme's own background, so that the probes below can
            // recognise it around and inside the ring.
            fondo.setColor(QPalette::Window, qColore(k.fondo));
            finestra.setPalette(fondo);
            finestra.setAutoFillBackground(true);
            auto* l = new QHBoxLayout(&finestra);
            auto* altrove = new TastoPunti(QStringLiteral("altrove"), {}, &finestra);
            QAbstractButton* t = caso.fai();
            l->addWidget(altrove);
            l->addWidget(t);
            finestra.show();
            finestra.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
            // Focus starts on the other button, so the first picture has no ring and Tab has
            // somewhere to move from.
            altrove->setFocus(Qt::TabFocusReason);
            // The grab covers just the button's geometry, so a ring drawn outside it would not be
            // counted.
            const QImage senza = finestra.grab(t->geometry()).toImage();
            QTest::keyClick(altrove, Qt::Key_Tab);
            ASSERT_TRUE(t->hasFocus()) << quale << ": Tab reaches the button";
            const QImage con = finestra.grab(t->geometry()).toImage();
            ASSERT_EQ(senza.size(), con.size());
            int cambiati = 0;
            for (int y = 0; y < con.height(); ++y)
                for (int x = 0; x < con.width(); ++x) cambiati += senza.pixel(x, y) != con.pixel(x, y);
            // More changed pixels than the button is wide: a single thin line along one side would
            // not be enough.
            EXPECT_GT(cambiati, t->width()) << quale;
            bool inchiostro = false, sfondo = false;
            // Probes the first 8 points from the left edge, which are 16 pixels on a screen with
            // ratio 2. The wide tolerance of 40 lets smoothed pixels count as ink or background.
            const double s0 = con.devicePixelRatio();
            for (int x = 0; x < int(8 * s0); ++x) {
                const QColor c = con.pixelColor(x, con.height() / 2);
                inchiostro = inchiostro || coloreVicino(c, k.inchiostro, 40);
                sfondo = sfondo || coloreVicino(c, k.fondo, 40);
            }
            EXPECT_TRUE(inchiostro && sfondo) << quale << ": ink " << inchiostro << ", background " << sfondo;
        }
}

TEST(StileTasto, MisureCompatteENormali) {
    appDiProva();
    // Compact faces are 28 high and keep their width, while normal ones are 36 high and stretch.
    const QSizeF compatta = misuraFaccia(QStringLiteral("Prova"), true);
    EXPECT_EQ(compatta.height(), 28);
    TastoDiscreto d(QStringLiteral("Prova"));
    EXPECT_EQ(d.sizeHint().height(), 28);
    EXPECT_EQ(d.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    TastoPunti n(QStringLiteral("Prova"));
    EXPECT_EQ(n.sizeHint().height(), 36);
    EXPECT_EQ(n.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding) << "a normal face fills its row";
    EXPECT_NEAR(misuraFaccia(QStringLiteral("Prova"), false).width(), misuraFaccia(QStringLiteral("Prova"), false).width(), 0);
}

TEST(TastoAzione, IlTitoloDiceIlLavoroEComeFermarlo) {
    appDiProva();
    TastoAzione conStop(QStringLiteral("Pulisci"), QStringLiteral("Pulisco…"), QStringLiteral("Fermati"), Qt::green, 160);
    TastoAzione senza(QStringLiteral("Pulisci"), QStringLiteral("Pulisco…"), std::nullopt, Qt::green, 160);
    EXPECT_EQ(conStop.text(), QStringLiteral("Pulisci"));
    // Hovering during work offers the stop title only where one was given; without it the button
    // keeps naming the work. Once the pointer leaves, the first button names the work again as
    // well.
    for (TastoAzione* t : {&conStop, &senza}) {
        t->impostaLavoro(true);
        t->impostaSopra(true);
    }
    EXPECT_EQ(conStop.text(), QStringLiteral("Fermati"));
    EXPECT_EQ(senza.text(), QStringLiteral("Pulisco…"));
    conStop.impostaSopra(false);
    EXPECT_EQ(conStop.text(), QStringLiteral("Pulisco…"));
    EXPECT_EQ(conStop.width(), 160);
}

TEST(TastoEsci, RossoDelloSchemaEIconaBianca) {
    appDiProva();
    for (Schema s : {Schema::chiaro, Schema::scuro}) {
        TastoEsci t(IconaEsci::piena, true);
        const QImage i = foto(t, s);
        // The probe sits on the centre column near the top of the circle, above the icon.
        // Measuring from the middle keeps it right even though foto may widen the button.
        EXPECT_TRUE(coloreVicino(i.pixelColor(t.width() / 2, 4), rossoEsci(s)));
        // The solid door of "piena" (x 1.8…7.4 of 16, centred in the circle) is white.
        EXPECT_TRUE(coloreVicino(i.pixelColor(t.width() / 2 - 8 + 4, t.height() / 2), Colore{1, 1, 1, 1}));
    }
}

TEST(TastoTondo, IlPuntatoreAccendeIlCerchioIn018Secondi) {
    appDiProva();
    TastoEsci t(IconaEsci::linea);
    QEnterEvent entra(QPointF(18, 18), QPointF(18, 18), QPointF(18, 18));
    // The event is sent by hand, so the real pointer's position does not matter.
    QCoreApplication::sendEvent(&t, &entra);
    EXPECT_TRUE(t.sopra());
    EXPECT_LT(t.quantoSopra(), 1) << "the fill glides, it does not jump";
    // The exact comparison works only because the glide finishes on precisely 1, and on precisely
    // 0 when the pointer leaves.
    EXPECT_TRUE(aspettaFinche([&] { return t.quantoSopra() == 1; }));
    QEvent esce(QEvent::Leave);
    QCoreApplication::sendEvent(&t, &esce);
    EXPECT_TRUE(aspettaFinche([&] { return t.quantoSopra() == 0; }));
    TastoEsci acceso(IconaEsci::linea, true);
    EXPECT_TRUE(acceso.evidenziato()) << "switched on, it is highlighted without the pointer";
}

TEST(VisteCondivise, MisureDiIconeEFile) {
    appDiProva();
    IconaVoce icona(VoceIndice::spazio, true, 20);
    EXPECT_EQ(icona.size(), QSize(24, 24));
    // The corner radius is 0.3 of the side: 24 gives 7.2.
    EXPECT_DOUBLE_EQ(IconaVoce::raggioAngolo(24), 7.2);
    FilaPuntini fila(0.34, 10, 6, Colore{});
    EXPECT_EQ(fila.sizeHint(), QSize(90, 6));
    // The share is shown in whole dots: 0.34 of ten lights three of them, which is 0.3.
    EXPECT_DOUBLE_EQ(fila.quotaMostrata(), 0.3);
}

TEST(VisteCondivise, RigaConPuntinoEElencoVuoto) {
    appDiProva();
    // The list comes back without a parent, so the caller deletes it, and its labels go with it.
    // An empty list still yields one line of text.
    QWidget* vuoto = testoNienteDaFare({}, QStringLiteral("SALTATO"));
    const auto testi = vuoto->findChildren<QLabel*>();
    ASSERT_EQ(testi.size(), 1);
    EXPECT_EQ(testi.front()->text(), QStringLiteral("Niente da fare."));
    delete vuoto;
    QWidget* due = testoNienteDaFare({QStringLiteral("SALTATO: Chrome"), QStringLiteral("Fatto")}, QStringLiteral("SALTATO"));
    EXPECT_EQ(due->findChildren<QLabel*>().size(), 2);
    delete due;
}

TEST(Testi, EtichettaDidascaliaCifre) {
    appDiProva();
    EXPECT_EQ(Etichetta(QStringLiteral("Spazio libero")).testoMostrato(), QStringLiteral("SPAZIO LIBERO"));
    EXPECT_DOUBLE_EQ(Etichetta::font().letterSpacing(), 1.5);
    const QString lunga = QStringLiteral("una didascalia abbastanza lunga da andare a capo almeno una volta qui");
    EXPECT_EQ(Didascalia(lunga, 1).righeA(120).size(), 1);
    // The character 0x2026 is the ellipsis that marks a caption cut at its last permitted line.
    EXPECT_TRUE(Didascalia(lunga, 1).righeA(120).front().endsWith(QChar(0x2026)));
    const QStringList tre = Didascalia(lunga, 3).righeA(400);
    EXPECT_EQ(tre.join(' '), lunga) << "not cut before the third line";
    EXPECT_LE(Didascalia(lunga, 3).righeA(60).size(), 3);
    EXPECT_DOUBLE_EQ(Cifra::misuraUnita(20), 11);
    // The unit does not shrink in proportion to the number: 19.2 is 0.48 of 40, but the same share
    // of 20 would be 9.6 and the result is 11.
    EXPECT_DOUBLE_EQ(Cifra::misuraUnita(40), 19.2);
    Cifra sola(QStringLiteral("42"), {}, 40), conUnita(QStringLiteral("42"), QStringLiteral("GB"), 40);
    EXPECT_LT(sola.sizeHint().width() + 4, conUnita.sizeHint().width()) << "no 4-point gap without a unit";
    // Digits take equal room, so a figure that counts does not change width from one value to the
    // next with as many digits.
    EXPECT_EQ(larghezzaCifreUguali(QStringLiteral("111"), carattere(QStringLiteral("Bold"), 40)),
              larghezzaCifreUguali(QStringLiteral("888"), carattere(QStringLiteral("Bold"), 40)));
}

TEST(Testi, UnaDidascaliaDiPiuRigheHaTutteLeSueRigheInUnaColonnaCheScorre) {
    appDiProva();
    const QString lunga = QStringLiteral("Velto controlla soltanto: non sposta niente senza chiedertelo, e non cancella mai.");
    QScrollArea area;
    // The column follows the width of the area, which is what makes the caption wrap again on each
    // resize.
    area.setWidgetResizable(true);
    auto* colonna = new QWidget;
    auto* l = new QVBoxLayout(colonna);
    auto* d = new Didascalia(lunga, 2);
    l->addWidget(d);
    // The stretch takes the spare height, leaving the caption just the height its lines need.
    l->addStretch(1);
    area.setWidget(colonna);
    area.resize(260, 300);
    area.show();
    // Wrapping and height settle over several layout passes, so both conditions are awaited
    // together.
    ASSERT_TRUE(aspettaFinche([&] { return d->righeA(d->width()).size() == 2 && d->height() == d->heightForWidth(d->width()); }))
        << "a caption of two lines was given " << d->height() << " of " << d->heightForWidth(d->width());
    // Wide enough for one line: it takes one line's height again.
    area.resize(900, 300);
    EXPECT_TRUE(aspettaFinche([&] { return d->righeA(d->width()).size() == 1 && d->height() == d->heightForWidth(d->width()); }));
}

TEST(Testi, CifraContataContaConLaSuaUnita) {
    appDiProva();
    CifraContata c(999, QStringLiteral(" liberati"), 28);
    EXPECT_EQ(c.cifra()->numero(), QStringLiteral("999"));
    EXPECT_EQ(c.cifra()->unita(), QStringLiteral("byte liberati"));
    // Units are decimal and the fraction is written with a comma: 12,345,678.9 bytes over a
    // million make 12,3 MB. The suffix given at construction follows the unit.
    c.impostaByte(12'345'678.9);
    EXPECT_EQ(c.cifra()->numero(), QStringLiteral("12,3"));
    EXPECT_EQ(c.cifra()->unita(), QStringLiteral("MB liberati"));
    c.animaA(2'000'000'000, 200);
    std::set<QString> unita;
    EXPECT_TRUE(aspettaFinche([&] {
        // The unit is recorded before the end is tested, so the one shown at the final value is
        // always in the set.
        unita.insert(c.cifra()->unita());
        return c.byte() == 2'000'000'000;
    }));
    EXPECT_TRUE(unita.count(QStringLiteral("GB liberati")));
}

TEST(Modale, InPaginaNienteSchedaFuoriSchedaConBordo) {
    appDiProva();
    auto* dentro = new QWidget;
    dentro->setFixedSize(50, 20);
    VestitoModale pagina(dentro, true);
    pagina.resize(400, 300);
    pagina.show();
    // The content's position is only final once pending layout events have been handled.
    smaltisciEventi();
    EXPECT_TRUE(pagina.scheda().isEmpty());
    EXPECT_EQ(dentro->pos(), QPoint(0, 0));
    auto* fuori = new QWidget;
    fuori->setFixedSize(100, 40);
    QWidget radice;
    impostaSchema(&radice, Schema::scuro);
    // The parent owns the frame and gives it the dark scheme, whose background is expected inside
    // the card.
    auto& scheda = *new VestitoModale(fuori, false, &radice);
    scheda.resize(scheda.sizeHint());
    QImage i(scheda.size(), QImage::Format_ARGB32_Premultiplied);
    // White makes the shadow measurable: 6 points below the card the red channel must have dropped
    // under 250.
    i.fill(Qt::white);
    scheda.render(&i, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRectF r = scheda.scheda();
    EXPECT_TRUE(coloreVicino(i.pixelColor(int(r.center().x()), int(r.top() + 10)), Colore::da8bit(14, 14, 14)));
    EXPECT_LT(i.pixelColor(int(r.center().x()), int(r.bottom() + 6)).red(), 250) << "the shadow below the card";
}

}  // namespace
}  // namespace velto::prova
