/*
 * Drives the disk map page through real widgets and checks what it draws, what a screen reader
 * gets and where the keyboard lands. The widget tests share one chain: a StatoMappa with a lambda
 * as its measuring service, a MappaOsservata over it, and a PaginaMappa on top. ricominciaDa feeds
 * in the first level; deeper levels arrive only when a test calls the callback its lambda kept.
 * Widgets are found by object names built from a node's name or a level's index, such as
 * "nodo:Video" and "briciola:0". Rows settle on the event loop, so a wait comes before the checks
 * that depend on them.
 */
#include "interfaccia/Spazio/PaginaMappa.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(PaginaMappa, PuntiDellaBarra) {
    // Bytes, scale and expected dots, on a bar of 40. 50 of 100 gives 20; 99 of 100 would be 39.6
    // and fills the bar; 1 of 100 would be 0.4 and still shows one dot. With a scale of zero, 1
    // byte fills the bar and 0 bytes keep the single dot.
    const std::vector<std::tuple<std::int64_t, std::int64_t, int>> casi{
        {0, 100, 1}, {50, 100, 20}, {100, 100, 40}, {1, 0, 40}, {0, 0, 1}, {99, 100, 40}, {1, 100, 1}};
    for (const auto& [byte, scala, punti] : casi) EXPECT_EQ(puntiBarraMappa(byte, scala), punti) << byte << "/" << scala;
    EXPECT_EQ(sottotitoloMappa(std::nullopt), "Dall'ultima analisi dello Spazio");
}

TEST(PaginaMappa, BricioleMisuraERitornoDuranteLaMisura) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    // Holds each measurement's callback, so a measurement stays pending until the test calls it.
    // Declared before the state, because the service lambda refers to it and it must outlive that
    // state.
    std::vector<std::function<void(std::vector<NodoMappa>)>> fini;
    StatoMappa::Servizi s;
    s.misura = [&](std::string, std::function<void(std::vector<NodoMappa>)> fine) { fini.push_back(std::move(fine)); };
    StatoMappa stato(s);
    MappaOsservata mappa(stato);
    Controlli c;
    // A page over a state that has received no analysis yet must still build its view.
    PaginaMappa vuota(c, mappa);
    EXPECT_TRUE(vuota.findChild<QWidget*>("VistaMappaDisco"));

    AnalisiSpazio a;
    a.misure = {{"File personali", 40'000'000'000}, {"Library", 20'000'000'000}, {"Ignota", 900'000'000}};
    stato.ricominciaDa(a);
    QWidget ospite;
    ospite.resize(840, 600);
    ospite.setAutoFillBackground(true);
    // The host widget owns the page and deletes it. The host is declared after the state, the
    // observer and the controls, so the page goes before the objects it refers to.
    auto& pagina = *new PaginaMappa(c, mappa, &ospite);
    pagina.setGeometry(20, 20, 800, 560);
    ospite.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>("nodo:Ignota") != nullptr; }));
    ASSERT_TRUE(pagina.findChild<QWidget*>("briciola:0"));
    auto* personali = pagina.findChild<QWidget*>("nodo:File personali");
    ASSERT_TRUE(personali);
    auto* ignota = pagina.findChild<QWidget*>("nodo:Ignota");
    ASSERT_TRUE(ignota);
    EXPECT_FALSE(ignota->findChild<Premibile*>("apri")->isEnabled());
    EXPECT_FALSE(ignota->findChild<QWidget*>("Mostra nella cartella"));

    // A row opens by a screen reader's press as by a click.
    QAccessibleInterface* apri = QAccessible::queryAccessibleInterface(personali->findChild<Premibile*>("apri"));
    ASSERT_TRUE(apri && apri->actionInterface());
    EXPECT_EQ(apri->role(), QAccessible::Button);
    apri->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>("misuro") != nullptr; }));
    // Both schemes are applied on each call, and the host is left in the dark one; an image is
    // written only when FOTO_SPAZIO names a folder. The palette is set by hand because the host
    // fills its own background.
    auto foto = [&](const std::string& nome) {
        for (Schema schema : {Schema::chiaro, Schema::scuro}) {
            impostaSchema(&ospite, schema);
            QPalette p;
            p.setColor(QPalette::Window, qColore(Inchiostri::per(schema).fondo));
            ospite.setPalette(p);
            if (const char* cartella = std::getenv("FOTO_SPAZIO"))
                ospite.grab().save(QString::fromStdString(
                    (fs::path(cartella) / (nome + (schema == Schema::chiaro ? "-chiaro.png" : "-scuro.png"))).string()));
        }
    };
    foto("6-mappa-misuro");
    // Back during the measurement: the map answers at once.
    pagina.findChild<Premibile*>("briciola:0")->premi();
    EXPECT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>("misuro") == nullptr; }));
    EXPECT_EQ(stato.livelli().size(), 1u);

    // Looked up again, since the level has changed since the earlier pointer was taken.
    personali = pagina.findChild<QWidget*>("nodo:File personali");
    personali->findChild<Premibile*>("apri")->premi();
    // back() is the latest request's callback. The final flag differs between the two nodes:
    // "Video", given true, has the folder button, while "File sciolti", given false, must not.
    fini.back()({{"Video", "/x/Video", 3'000'000'000, true}, {"File sciolti", "/x/", 2'000'000, false}});
    EXPECT_TRUE(prova::aspettaFinche([&] { return pagina.findChild<QWidget*>("nodo:File sciolti") != nullptr; }));
    EXPECT_TRUE(pagina.findChild<QWidget*>("briciola:1"));
    auto* sciolti = pagina.findChild<QWidget*>("nodo:File sciolti");
    ASSERT_TRUE(sciolti);
    EXPECT_FALSE(sciolti->findChild<QWidget*>("Mostra nella cartella"));
    foto("7-mappa-livello");

    // The magnifier is named by what it does and on which row; Escape on the map is its way back.
    auto* lente = pagina.findChild<QWidget*>("nodo:Video")->findChild<QWidget*>("Mostra nella cartella");
    ASSERT_TRUE(lente);
    EXPECT_EQ(lente->accessibleName(), QStringLiteral("Mostra nella cartella: Video"));
    // The map is marked open first; otherwise the last check could pass without Escape having
    // closed anything.
    stato.impostaAperta(true);
    ospite.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ospite, 30000));
    lente->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lente, Qt::Key_Escape);
    EXPECT_FALSE(stato.aperta());
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// A name the page has room for is written whole; only a name longer than the
// widest column is cut, and the bars of a level stay in one column.
TEST(PaginaMappa, INomiNonSiTaglianoSeCeSpazio) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    StatoMappa::Servizi s;
    // Never answers: this test looks at the first level alone, which comes from the analysis.
    s.misura = [](std::string, std::function<void(std::vector<NodoMappa>)>) {};
    StatoMappa stato(s);
    MappaOsservata mappa(stato);
    Controlli c;
    AnalisiSpazio a;
    const std::string lungo(60, 'x');
    a.misure = {{"Cartelle nascoste nella home", 40'000'000'000}, {"Video", 20'000'000'000}, {lungo, 9'000'000'000}};
    stato.ricominciaDa(a);
    PaginaMappa pagina(c, mappa);
    pagina.resize(800, 560);
    pagina.show();
    // Gives null while the row is missing, so the wait below can ask before the page has built it.
    auto nome = [&](const std::string& n) {
        auto* riga = pagina.findChild<QWidget*>(QString::fromStdString("nodo:" + n));
        return riga ? riga->findChild<QWidget*>("nome") : nullptr;
    };
    // The layout settles on the event loop, later on a busy machine.
    prova::aspettaFinche([&] {
        const QWidget* n = nome("Cartelle nascoste nella home");
        return n && n->width() >= n->sizeHint().width();
    });


    ASSERT_TRUE(nome("Cartelle nascoste nella home") && nome("Video") && nome(lungo));
    EXPECT_GE(nome("Cartelle nascoste nella home")->width(), nome("Cartelle nascoste nella home")->sizeHint().width());
    EXPECT_LT(nome(lungo)->width(), nome(lungo)->sizeHint().width()) << "a name longer than the column is cut";
    // "Video" needs less room than the longer name, so equal widths show that the column is shared
    // and the bars start at one place.
    EXPECT_EQ(nome("Video")->width(), nome("Cartelle nascoste nella home")->width());
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// The map walked by the keyboard alone: a folder opened from its row, then
// the way back by the first breadcrumb. Each level change is heard once, on
// the new level's first row, with the level's name; the measurement between
// moves nothing, and the audit holds each level as every view's states.
TEST(PaginaMappa, OgniLivelloSiSenteUnaVoltaSullaSuaPrimaRiga) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    std::vector<std::function<void(std::vector<NodoMappa>)>> fini;
    StatoMappa::Servizi s;
    s.misura = [&](std::string, std::function<void(std::vector<NodoMappa>)> fine) { fini.push_back(std::move(fine)); };
    StatoMappa stato(s);
    MappaOsservata mappa(stato);
    Controlli c;
    AnalisiSpazio a;
    a.misure = {{"File personali", 40'000'000'000}, {"Libreria utente", 20'000'000'000}};
    stato.ricominciaDa(a);
    QWidget ospite;
    ospite.resize(840, 600);
    auto* pagina = new PaginaMappa(c, mappa, &ospite);
    pagina->setGeometry(20, 20, 800, 560);
    ospite.show();
    ospite.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ospite, 30000));
    const auto apriDi = [&](const char* nome) {
        QWidget* riga = pagina->findChild<QWidget*>(QString::fromUtf8("nodo:") + QString::fromUtf8(nome));
        return riga ? riga->findChild<Premibile*>("apri") : nullptr;
    };
    ASSERT_TRUE(prova::aspettaFinche([&] { return apriDi("File personali") != nullptr; }));
    // A QPointer, because the row may be destroyed when the level changes; it then reads null
    // instead of dangling.
    QPointer<QWidget> premuta = apriDi("File personali");
    premuta->setFocus(Qt::TabFocusReason);
    // Lets the first focus settle before a recorder exists, so that it is not counted as heard.
    prova::smaltisciEventi();

    // What a screen reader hears from the key on, and where it leaves the keyboard.
    const auto sentito = [&](const std::string& passo, const char* primaRiga, const QString& livello, prova::FuochiUditi& u) {
        SCOPED_TRACE(passo);
        ASSERT_TRUE(prova::aspettaFinche([&] { return QApplication::focusWidget() == apriDi(primaRiga); }))
            << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString()
                                                                      : std::string("nothing"));
        prova::smaltisciEventi();
        EXPECT_EQ(u.uditi().size(), 1u) << u.elenco();
        EXPECT_EQ(u.lasciatoAltrove(), "");
        EXPECT_TRUE(QApplication::focusWidget()->accessibleDescription().contains(livello))
            << "heard without the level's name: «" << QApplication::focusWidget()->accessibleDescription().toStdString() << "»";
        prova::controllaFermate(ospite, "mappa", passo);
    };
    {
        // A new recorder for each block, so one step's announcements never add to the next one's
        // count.
        prova::FuochiUditi uditi;
        QTest::keyClick(premuta, Qt::Key_Return);
        ASSERT_TRUE(prova::aspettaFinche([&] { return pagina->findChild<QWidget*>("misuro") != nullptr; }));
        prova::smaltisciEventi();
        // While it measures, the keyboard stays on the row pressed: nothing to hear yet.
        EXPECT_EQ(QApplication::focusWidget(), premuta.data());
        EXPECT_TRUE(uditi.uditi().empty()) << uditi.elenco();
        // Calling back() on an empty vector is undefined, so the test stops here if no measurement
        // was requested.
        ASSERT_FALSE(fini.empty());
        fini.back()({{"Video", "/x/Video", 3'000'000'000, true}, {"Musica", "/x/Musica", 1'000'000'000, true}});
        sentito("a folder opened", "Video", QStringLiteral("File personali"), uditi);
    }
    {
        prova::FuochiUditi uditi;
        QWidget* disco = pagina->findChild<QWidget*>("briciola:0");
        ASSERT_TRUE(disco);
        disco->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        // Putting the focus on the breadcrumb is itself heard. Draining the events and then
        // forgetting them leaves only what the Return key causes.
        uditi.dimentica();
        QTest::keyClick(disco, Qt::Key_Return);
        // No callback is called for this step: the first level has to come back without a new
        // measurement's answer.
        sentito("back by its first breadcrumb", "File personali", QStringLiteral("Disco"), uditi);
    }
}

}  // namespace
}  // namespace velto
