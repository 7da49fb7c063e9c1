// The updates tab through its three looks: never checked, checking (at least
// 1.5 s, a second press ignored) and checked, with the rows' buttons and the
// widths they keep. With VELTO_FOTO_PROVE set to a folder the pictures are kept there.
#include "interfaccia/Aggiornamenti/VistaAggiornamenti.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <atomic>

#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "motore/Aggiornamenti/TestiAggiornamenti.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/PagineDiProva.h"

namespace velto {
namespace {

using Aggiornamenti::Aggiornamento;
using Fonte = Aggiornamento::Fonte;

// The order matters to the tests below: the first two apps have a newer version, the third is
// already at its latest (5.0 and 5.0), and the last two have no known newer version. Tests cut
// this list by position, so a row added or moved here changes their counts.
std::vector<Aggiornamento> esempio() {
    return {
        {"/Applications/Pittore.app", "Pittore", "2.0", "2.1", Fonte::sparkle, "https://pittore.it/note"},
        {"/usr/share/applications/gimp.desktop", "GIMP", "2.10.34-1", "2.10.36-1", Fonte::appStore, "appstream://gimp",
         true},
        {"/Applications/Nota.app", "Nota", "5.0", "5.0", Fonte::sparkle, "https://nota.it/note"},
        {"/opt/Foto.AppImage", "Foto", "", std::nullopt, Fonte::propria, std::nullopt},
        {"/Applications/Mappe.app", "Mappe", "1.0", std::nullopt, Fonte::propria, std::nullopt},
    };
}

// Looks the row up by object name, which is the app's path, then the button inside it by object
// name, which is its title. The result is null both when the row is missing and when the row has
// no such button.
TastoPunti* tastoDellaRiga(const QWidget& vista, const std::string& percorso, const QString& titolo) {
    const auto* riga = vista.findChild<QWidget*>(QString::fromStdString(percorso));
    return riga ? riga->findChild<TastoPunti*>(titolo) : nullptr;
}

// Goes by the text the button shows, not by object name as above. A missing row gives an empty
// list and so false: a caller expecting false should first know that the row exists.
bool haNovita(const QWidget& vista, const std::string& percorso) {
    const auto* riga = vista.findChild<QWidget*>(QString::fromStdString(percorso));
    for (const auto* t : riga ? riga->findChildren<QAbstractButton*>() : QList<QAbstractButton*>{})
        if (t->text() == QStringLiteral("Novità")) return true;
    return false;
}

// The window's background behind the tab, as the uninstaller window paints it.
void fotoConFondo(QWidget& vista, Schema schema, const std::string& nome) {
    // The scheme goes first because the palette is copied after it; only the Window colour is then
    // replaced. Without autofill, Qt would not paint that colour behind a widget that is not a
    // window of its own.
    impostaSchema(&vista, schema);
    QPalette p = vista.palette();
    p.setColor(QPalette::Window, qColore(Inchiostri::per(schema).fondo));
    vista.setPalette(p);
    vista.setAutoFillBackground(true);
    prova::fotografa(vista, nome, 600);
}

// Headings are shown in capitals, so the expected title is raised before comparing: callers write
// "Aggiornate · 1" and it matches "AGGIORNATE · 1".
bool haIntestazione(const QWidget& vista, const QString& titolo) {
    for (const auto* e : vista.findChildren<Etichetta*>())
        if (e->testoMostrato() == titolo.toUpper()) return true;
    return false;
}

// One view is followed through the whole course, so the steps depend on their order: each look is
// checked before the action that leads to the next.
TEST(VistaAggiornamenti, PrimaDuranteDopoIlControllo) {
    prova::appDiProva();
    // Atomic because the panel may run the check's function on another thread. It is declared
    // before the panel, whose function holds a reference to it.
    std::atomic<int> chiamate = 0;
    PannelloAggiornamenti pannello([&] {
        ++chiamate;
        return Aggiornamenti::EsitoAggiornamenti{esempio(), {true, std::nullopt, false, std::nullopt, {2, 2}}};
    });
    // Built after the panel it is given, so it is destroyed before it.
    VistaAggiornamenti vista(pannello, false);
    prova::fotografa(vista, "aggiornamenti-mai", 600);
    EXPECT_TRUE(vista.findChildren<Cifra*>().empty()) << "no counter before the first check";
    EXPECT_EQ(vista.tastoControlla()->text(), QStringLiteral("Controlla"));
    EXPECT_EQ(vista.tastoControlla()->width(), 124);

    // Started before the click, so the time measured covers the whole check; started later, it
    // could fall short of the minimum even when the panel kept to it.
    QElapsedTimer tempo;
    tempo.start();
    vista.tastoControlla()->click();
    // No events are run between the click and these lines: the panel's state, the button and the
    // busy text must all change within the click itself.
    EXPECT_TRUE(pannello.controllando());
    EXPECT_EQ(vista.tastoControlla()->text(), QStringLiteral("Guardo…"));
    EXPECT_FALSE(vista.tastoControlla()->isEnabled());
    EXPECT_TRUE(prova::haTesto(vista, QStringLiteral("Guardo le versioni…")));
    // Called on the panel directly, since a click on the disabled button would do nothing and
    // prove nothing about the panel's own guard. The count of 1 further down shows that no second
    // check ran.
    pannello.controlla();   // ignored while a check runs
    prova::fotografa(vista, "aggiornamenti-guardo", 600);
    ASSERT_TRUE(prova::aspettaFinche([&] { return !pannello.controllando(); }));
    EXPECT_GE(tempo.elapsed(), PannelloAggiornamenti::durataMinimaMs) << "a quick check still shows for 1.5 s";
    EXPECT_EQ(chiamate, 1);
    ASSERT_TRUE(pannello.quando());

    EXPECT_EQ(vista.tastoControlla()->text(), QStringLiteral("Ricontrolla"));
    EXPECT_EQ(vista.tastoControlla()->width(), 124) << "the button keeps its width";
    // Of the five sample apps only Pittore (2.0 to 2.1) and GIMP (2.10.34-1 to 2.10.36-1) count as
    // new, hence a single counter reading 2 with the plural words.
    const auto cifre = vista.findChildren<Cifra*>();
    ASSERT_EQ(cifre.size(), 1);
    EXPECT_EQ(cifre[0]->numero(), QStringLiteral("2"));
    EXPECT_EQ(cifre[0]->unita(), QStringLiteral("app hanno una versione nuova"));

    auto* apri = tastoDellaRiga(vista, "/Applications/Pittore.app", QStringLiteral("Apri l'app"));
    ASSERT_TRUE(apri);
    EXPECT_EQ(apri->width(), 116);
    EXPECT_TRUE(haNovita(vista, "/Applications/Pittore.app"));
    // The source decides the button: an appStore app opens the software centre, while a sparkle
    // one, such as Pittore above, opens the app itself.
    auto* store = tastoDellaRiga(vista, "/usr/share/applications/gimp.desktop", QStringLiteral("Apri il centro software"));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->width(), 220);
    // GIMP does carry a link, but an appstream one: having a link is not enough for the notes
    // button. The row is known to exist from the check on its button above.
    EXPECT_FALSE(haNovita(vista, "/usr/share/applications/gimp.desktop"));
    EXPECT_TRUE(haNovita(vista, "/Applications/Nota.app")) << "up to date, with notes";
    EXPECT_FALSE(tastoDellaRiga(vista, "/Applications/Nota.app", QStringLiteral("Apri l'app")));
    EXPECT_FALSE(vista.findChild<QWidget*>(QStringLiteral("/opt/Foto.AppImage"))) << "no row for self-updating apps";
    // The two apps without a row are named together in one text, in the order of the list.
    EXPECT_TRUE(prova::haTesto(vista, QStringLiteral("Foto, Mappe")));
    EXPECT_TRUE(prova::haTesto(vista, QStringLiteral("2.0 → 2.1 · dal suo canale")));
    EXPECT_TRUE(prova::haTesto(vista, QStringLiteral("5.0 · dal suo canale")));
    ASSERT_TRUE(pannello.fonti());
    // The pair returned by the check's function must come out of the panel unchanged.
    EXPECT_EQ(pannello.fonti()->canali, (Aggiornamenti::ContoCanali{2, 2}));
    EXPECT_TRUE(vista.findChild<QWidget*>(QStringLiteral("fontiLette"))) << "what the check read, under the list";
    // Pictures with a background come last because they change the view's scheme and palette.
    fotoConFondo(vista, Schema::chiaro, "aggiornamenti-chiaro");
    fotoConFondo(vista, Schema::scuro, "aggiornamenti-scuro");
}

TEST(VistaAggiornamenti, NienteDiNuovoEUnaSola) {
    prova::appDiProva();
    // This function only fills the constructor's argument: the test starts no check and hands its
    // results to the panel with impostaRisultato.
    PannelloAggiornamenti pannello([] { return Aggiornamenti::EsitoAggiornamenti{}; });
    VistaAggiornamenti vista(pannello, false);
    auto soloAggiornate = esempio();
    // Dropping Pittore and GIMP leaves Nota up to date and Foto and Mappe on their own, which
    // gives the 1 and the 2 in the headings below.
    soloAggiornate.erase(soloAggiornate.begin(), soloAggiornate.begin() + 2);
    pannello.impostaRisultato(soloAggiornate, QDateTime::currentDateTime(), false);
    // Zero is written as a word and takes the singular unit, the same one used for a single app.
    EXPECT_EQ(vista.findChildren<Cifra*>().at(0)->numero(), QStringLiteral("Nessuna"));
    EXPECT_EQ(vista.findChildren<Cifra*>().at(0)->unita(), QStringLiteral("app ha una versione nuova"));
    EXPECT_TRUE(prova::haTesto(vista, QStringLiteral("Tutte le app che so controllare sono aggiornate.")));
    EXPECT_TRUE(haIntestazione(vista, QStringLiteral("Da sole o dal loro sito · 2")));
    EXPECT_TRUE(haIntestazione(vista, QStringLiteral("Aggiornate · 1")));

    auto una = esempio();
    // Keeps Pittore alone. The true passed next marks a check as running, and the panel's own
    // earlier time is passed back so that the page still counts as checked before.
    una.resize(1);
    pannello.impostaRisultato(una, pannello.quando(), true);
    EXPECT_EQ(vista.findChildren<Cifra*>().at(0)->unita(), QStringLiteral("app ha una versione nuova"))
        << "the earlier counter stays while a new check runs";
    EXPECT_TRUE(prova::haTesto(vista, QStringLiteral("Guardo le versioni…")));
    EXPECT_FALSE(tastoDellaRiga(vista, "/Applications/Pittore.app", QStringLiteral("Apri l'app")))
        << "the list gives way to the busy dots";
}

// A packaged app and a Flatpak of one name: each button says which it opens, by its path.
TEST(VistaAggiornamenti, DueAppDiUnNomeSiDistinguono) {
    prova::appDiProva();
    PannelloAggiornamenti pannello([] { return Aggiornamenti::EsitoAggiornamenti{}; });
    VistaAggiornamenti vista(pannello, false);
    // The paths are also the rows' object names, so the two GIMP rows can be found apart although
    // their names and button titles are equal.
    const std::string deb = "/usr/share/applications/gimp.desktop",
                      flatpak = "/var/lib/flatpak/exports/share/applications/org.gimp.GIMP.desktop";
    pannello.impostaRisultato({{deb, "GIMP", "2.10.34-1", "2.10.36-1", Fonte::appStore, "appstream://gimp", true},
                               {flatpak, "GIMP", "2.10.30", "2.10.36", Fonte::appStore, "appstream://org.gimp.GIMP", true},
                               {"/Applications/Pittore.app", "Pittore", "2.0", "2.1", Fonte::sparkle, std::nullopt}},
                              QDateTime::currentDateTime(), false);
    const QString centro = QStringLiteral("Apri il centro software");
    ASSERT_TRUE(tastoDellaRiga(vista, deb, centro) && tastoDellaRiga(vista, flatpak, centro));
    EXPECT_EQ(tastoDellaRiga(vista, deb, centro)->accessibleName(), centro + QStringLiteral(": GIMP · ") + QString::fromStdString(deb));
    EXPECT_EQ(tastoDellaRiga(vista, flatpak, centro)->accessibleName(),
              centro + QStringLiteral(": GIMP · ") + QString::fromStdString(flatpak));
    // Pittore's name occurs once in the list, so its button is named without the path.
    EXPECT_EQ(tastoDellaRiga(vista, "/Applications/Pittore.app", QStringLiteral("Apri l'app"))->accessibleName(),
              QStringLiteral("Apri l'app: Pittore"));
}

// With no network the local lists still answer: the page no longer says that
// every app is up to date, and tells what it read, how old it is and that no
// site answered.
TEST(VistaAggiornamenti, SenzaReteNonDiceCheETuttoAggiornato) {
    prova::appDiProva();
    PannelloAggiornamenti pannello([] { return Aggiornamenti::EsitoAggiornamenti{}; });
    VistaAggiornamenti vista(pannello, false);
    // Read before a result is set, so these are the words of the page that was never checked.
    for (const QLabel* l : vista.findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains(QStringLiteral("ogni marca"))) << "the package apps' versions are read, not asked";
    auto soloAggiornate = esempio();
    soloAggiornate.erase(soloAggiornate.begin(), soloAggiornate.begin() + 2);
    // Differs from the sources of the full check in the first test only in the last number: of two
    // channels, none answered.
    const Aggiornamenti::FontiLette senzaRete{true, std::nullopt, false, std::nullopt, {2, 0}};
    pannello.impostaRisultato(soloAggiornate, QDateTime::currentDateTime(), false, senzaRete);
    EXPECT_FALSE(prova::haTesto(vista, QStringLiteral("Tutte le app che so controllare sono aggiornate.")));
    // Both expected texts are built from the same senzaRete given to the panel, so these lines
    // test that the page shows them and leave their exact wording to the functions that make it.
    EXPECT_TRUE(prova::haTesto(vista, QString::fromStdString(Aggiornamenti::messaggioNienteDiNuovo(senzaRete))));
    EXPECT_TRUE(prova::haTesto(vista, QString::fromStdString(Aggiornamenti::testoFontiLette(senzaRete))));
    prova::fotografa(vista, "aggiornamenti-senza-rete", 600);
}

// «Controlla» pressed by the keyboard: a screen reader hears the check's words
// once while it runs, then how it ended, whatever the end (apps to update,
// none, nothing could be read), never the tab or the button again.
TEST(VistaAggiornamenti, LaFineDelControlloSiSenteSulleSueParole) {
    prova::appDiProva();
    struct Caso {
        const char* nome;
        Aggiornamenti::EsitoAggiornamenti esito;
        QString parole;
    };
    // Two apps to update, then Nota alone at its latest version, then an empty list whose first
    // source flag is false: the last two both have nothing new, yet must end in different words.
    const std::vector<Caso> casi{
        {"found", {esempio(), {true, std::nullopt, false, std::nullopt, {2, 2}}},
         QStringLiteral("2 app hanno una versione nuova")},
        {"none", {{esempio()[2]}, {true, std::nullopt, false, std::nullopt, {0, 0}}},
         QString::fromUtf8(Aggiornamenti::tutteAggiornate)},
        {"failed", {{}, {false, std::nullopt, false, std::nullopt, {2, 0}}},
         QStringLiteral("Velto non ha potuto controllare niente.")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh panel for each case, so quando() starts empty and the wait below cannot be met
        // by an earlier check.
        PannelloAggiornamenti pannello([&] { return c.esito; });
        QWidget finestra;
        // The window owns the view and is declared after the panel, so both are gone before the
        // panel is.
        auto* vista = new VistaAggiornamenti(pannello, false, &finestra);
        finestra.resize(600, 700);
        vista->resize(600, 700);
        finestra.show();
        finestra.activateWindow();
        // Keyboard focus is only given within an active window; without this wait the focus
        // changes might never happen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
        vista->tastoControlla()->setFocus(Qt::TabFocusReason);
        // Created once the button already has the focus, so that this first focus is not counted
        // among what is heard after the key press.
        prova::FuochiUditi uditi;
        QTest::keyClick(vista->tastoControlla(), Qt::Key_Return);
        ASSERT_TRUE(prova::aspettaFinche([&] { return pannello.quando() && !pannello.controllando(); }));
        // The end of the check and the move of the focus are awaited separately, as the focus may
        // reach the closing words only after the panel has finished.
        ASSERT_TRUE(prova::aspettaFinche([&] {
            const QWidget* f = QApplication::focusWidget();
            return f && sonoParoleDellaFine(f);
        })) << uditi.elenco();
        // Lets events still queued run first, so a late extra focus change would be in the list
        // when it is counted.
        prova::smaltisciEventi();
        // «Guardo le versioni…» at most once, while the check runs long enough to be heard, then the end.
        const auto& u = uditi.uditi();
        ASSERT_FALSE(u.empty());
        ASSERT_LE(u.size(), 2u) << uditi.elenco();
        if (u.size() == 2) {
            EXPECT_TRUE(u[0].avanzamento && u[0].nome == QStringLiteral("Guardo le versioni…")) << uditi.elenco();
        }
        // The last thing heard must be exactly the case's closing words, whether or not the
        // progress text was heard before them.
        EXPECT_EQ(u.back().nome, c.parole) << uditi.elenco();
        EXPECT_EQ(uditi.lasciatoAltrove(), "");
    }
}

}  // namespace
}  // namespace velto
