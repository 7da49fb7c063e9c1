// The settings page as a new user meets it, on an empty settings store: what
// each row shows, what each tap writes, and how it takes stored values that
// no writer of ours would leave. With VELTO_FOTO_PROVE set to a folder the
// pictures are kept there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QScrollBar>
#include <QScrollArea>
#include <cmath>
#include <limits>

#include "interfaccia/Condivisi/PannelloAvvisi.h"
#include "interfaccia/ImpostazioniVista/PaginaImpostazioni.h"
#include "interfaccia/ImpostazioniVista/SceltaAspetto.h"
#include "interfaccia/ImpostazioniVista/VolumePuntini.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "motore/AiutanteVelto/TestiAiutante.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Impostazioni/TestiImpostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using prova::aspettaFinche;

class PaginaImpostazioniProva : public ::testing::Test {
protected:
    void SetUp() override { prova::appDiProva(); }
    Impostazioni& imp() { return Impostazioni::condivise(); }

    RigaPallino* riga(const QString& titolo) { return pagina->findChild<RigaPallino*>(titolo); }
    // The state word a row shows (its value button carries it as its name).
    QString stato(const QString& titolo) {
        RigaPallino* r = riga(titolo);
        if (!r) return "(manca)";
        const auto tasti = r->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        return tasti.isEmpty() ? QString() : tasti.back()->accessibleName();
    }
    void tocca(const QString& titolo) {
        RigaPallino* r = riga(titolo);
        ASSERT_NE(r, nullptr) << titolo.toStdString();
        const QString prima = stato(titolo);
        r->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).front()->click();
        // The page rebuilds on the queued change: a tap turns the switch over.
        EXPECT_TRUE(aspettaFinche([&] { return stato(titolo) != prima; })) << titolo.toStdString();
    }
    QString percentuale() { return pagina->findChild<QLabel*>("percentuale")->text(); }

    prova::LuoghiDiProva luoghi;
    std::unique_ptr<PaginaImpostazioni> pagina = std::make_unique<PaginaImpostazioni>();
};

TEST_F(PaginaImpostazioniProva, UnArchivioVuotoMostraIValoriPredefiniti) {
    prova::fotografa(*pagina, "impostazioni-chiaro", 1300);
    EXPECT_EQ(stato("Suoni di Velto"), "accesi");
    EXPECT_EQ(stato("Riavvio silenzioso per restare leggera"), "acceso");
    EXPECT_EQ(stato("Aggiorna le regole ogni giorno"), "acceso");
    for (const char* t : {"Memoria quasi finita", "Computer che rallenta per il caldo", "Disco quasi pieno",
                          "File pericoloso trovato", "Resti di un programma messo nel Cestino"}) {
        EXPECT_EQ(stato(t), "acceso") << t;
        ASSERT_NE(riga(t), nullptr);
        ASSERT_NE(riga(t)->tastoProva(), nullptr) << t;
        // Five buttons with one title: each tells a screen reader which alert it tries.
        EXPECT_EQ(riga(t)->tastoProva()->accessibleName(), QStringLiteral("Prova «%1»").arg(QString::fromUtf8(t))) << t;
    }
    // Outside the installed program starting at login cannot be offered.
    EXPECT_EQ(stato("Velto parte all'accesso"), "solo se installata");
    EXPECT_FALSE(riga("Velto parte all'accesso")->isEnabled());
    EXPECT_EQ(riga("Guarda i file che arrivano")->tastoProva(), nullptr);
    EXPECT_EQ(percentuale(), "100%");
    EXPECT_EQ(pagina->findChild<VolumePuntini*>()->accesi(), 20);
    EXPECT_EQ(pagina->findChild<SceltaAspetto*>()->scelta(), 0);
    EXPECT_TRUE(prova::tasto(*pagina, "Esci"));

    impostaSchema(pagina.get(), Schema::scuro);
    prova::fotografa(*pagina, "impostazioni-scuro", 1300);
    pagina->resize(220, 900);
    EXPECT_TRUE(aspettaFinche([&] {
        const auto* t = pagina->findChild<TitoloStretto*>();
        return t && t->scala() < 1.0;
    }));
    auto* titolo = pagina->findChild<TitoloStretto*>();
    ASSERT_NE(titolo, nullptr);
    EXPECT_LT(titolo->scala(), 1.0);
    EXPECT_GE(titolo->scala(), 0.7);
    EXPECT_EQ(titolo->height(), titolo->sizeHint().height());   // one line, never two
    if (const char* cartella = std::getenv("VELTO_FOTO_PROVE"))
        pagina->grab().save(QString(cartella) + "/impostazioni-stretta.png");
}

TEST_F(PaginaImpostazioniProva, OgniToccoScriveLaSuaChiave) {
    struct Caso {
        const char* riga;
        const char* chiave;
        bool scritto;
        const char* dopo;
    };
    for (const Caso& c : {Caso{"Suoni di Velto", "suoni.spenti", true, "spenti"},
                          Caso{"Riavvio silenzioso per restare leggera", "riavvio.spento", true, "spento"},
                          Caso{"Aggiorna le regole ogni giorno", "regole.aggiorna", false, "spento"},
                          Caso{"Guarda i file che arrivano", "sentinella.accesa", false, "spento"},
                          Caso{"Controlla le impronte con Team Cymru", "sentinella.rete", false, "spento"}}) {
        tocca(c.riga);
        EXPECT_EQ(imp().booleano(c.chiave), c.scritto) << c.chiave;
        EXPECT_EQ(stato(c.riga), c.dopo) << c.riga;
    }
    // With the sounds off the volume stays on screen but cannot be changed.
    auto* linea = pagina->findChild<QWidget*>("lineaVolume");
    ASSERT_NE(linea, nullptr);
    EXPECT_FALSE(linea->isEnabled());
    pagina->findChild<VolumePuntini*>()->aumenta();
    EXPECT_FALSE(imp().leggi("suoni.volume").has_value());
    prova::fotografa(*pagina, "impostazioni-suoni-spenti", 1300);

    // An alert kind turns off at the first tap and back on at the second.
    tocca("Disco quasi pieno");
    EXPECT_EQ(stato("Disco quasi pieno"), "spento");
    EXPECT_FALSE(PannelloAvvisi::condiviso().accesi().at(TipoAvviso::disco));
    tocca("Disco quasi pieno");
    EXPECT_EQ(stato("Disco quasi pieno"), "acceso");
}

// The settings file's folder cannot be written (here: it is a file, which
// stops root as well), or the lock beside the file is a link: the change
// still shows, and the page says it was not kept.
TEST_F(PaginaImpostazioniProva, UnaModificaNonSalvataSiDiceNellaPagina) {
    const std::filesystem::path nonCartella = luoghi.casa() / "non-una-cartella";
    prova::scriviFile(nonCartella, "x");
    const std::filesystem::path conBloccoFinto = luoghi.casa() / "blocco-finto";
    std::filesystem::create_directories(conBloccoFinto);
    std::filesystem::create_symlink(nonCartella, conBloccoFinto / "com.zelk.velto.plist.lock");
    for (const auto& cartella : {nonCartella, conBloccoFinto}) {
        pagina.reset();
        auto prima = Impostazioni::legaCondivise(cartella / "com.zelk.velto.plist");
        pagina = std::make_unique<PaginaImpostazioni>();
        EXPECT_EQ(pagina->findChild<QWidget*>("impostazioniNonSalvate"), nullptr);
        tocca("Suoni di Velto");
        EXPECT_FALSE(imp().ultimaScritturaRiuscita()) << cartella;
        EXPECT_EQ(stato("Suoni di Velto"), "spenti") << "the choice holds while Velto stays open";
        auto* avviso = pagina->findChild<QWidget*>("impostazioniNonSalvate");
        ASSERT_NE(avviso, nullptr) << cartella;
        EXPECT_TRUE(avviso->isVisibleTo(pagina.get()));
        EXPECT_TRUE(prova::haTesto(*pagina, QString::fromStdString(testoImpostazioniNonSalvate(
                                                percorsoConCasa(cartella.string())))));
        EXPECT_FALSE(std::filesystem::exists(cartella / "com.zelk.velto.plist"));
        pagina.reset();
        Impostazioni::ripristinaCondivise(std::move(prima));
    }
}

// A settings file that does not read is set aside, never overwritten, and the
// page says where it went.
TEST_F(PaginaImpostazioniProva, UnFileIlleggibileMessoDaParteSiDiceNellaPagina) {
    const std::filesystem::path file = luoghi.casa() / "rotte/com.zelk.velto.plist";
    prova::scriviFile(file, "non è un plist");
    pagina.reset();
    auto prima = Impostazioni::legaCondivise(file);
    pagina = std::make_unique<PaginaImpostazioni>();
    const auto messo = imp().fileMessoDaParte();
    ASSERT_TRUE(messo);
    EXPECT_EQ(prova::leggiFile(*messo), "non è un plist");
    ASSERT_NE(pagina->findChild<QWidget*>("impostazioniMesseDaParte"), nullptr);
    EXPECT_TRUE(prova::haTesto(*pagina, QString::fromStdString(testoImpostazioniMesseDaParte(percorsoConCasa(messo->string())))));
    pagina.reset();
    Impostazioni::ripristinaCondivise(std::move(prima));
}

TEST_F(PaginaImpostazioniProva, AspettoEVolumeScrivonoSoloValoriValidi) {
    auto* scelta = pagina->findChild<SceltaAspetto*>();
    scelta->scegli(0);   // already chosen: nothing is written
    EXPECT_FALSE(imp().leggi("aspetto").has_value());
    scelta->scegli(2);
    EXPECT_EQ(imp().testo("aspetto"), "mac");
    EXPECT_EQ(scelta->scelta(), 2);
    imp().scrivi("aspetto", ValoreImpostazione{std::string("viola")});
    EXPECT_EQ(scelta->scelta(), std::nullopt);

    auto* volume = pagina->findChild<VolumePuntini*>();
    VolumePuntini::impostaVolume(0.8);
    for (int i = 0; i < 5; ++i) volume->aumenta();
    EXPECT_EQ(imp().reale("suoni.volume"), 1.0);
    EXPECT_TRUE(aspettaFinche([&] { return percentuale() == "100%"; }));
    EXPECT_EQ(percentuale(), "100%");
    EXPECT_EQ(volume->valoreAccessibile(), "100 per cento");

    struct Caso {
        double salvato;
        const char* mostrato;
    };
    for (const Caso& c : {Caso{std::numeric_limits<double>::quiet_NaN(), "0%"}, Caso{-1, "0%"}, Caso{2, "100%"},
                          Caso{0.52, "52%"}}) {
        imp().scrivi("suoni.volume", ValoreImpostazione{c.salvato});
        EXPECT_TRUE(aspettaFinche([&] { return percentuale() == c.mostrato; })) << c.salvato;

        EXPECT_EQ(percentuale(), c.mostrato) << c.salvato;
    }
}

// The appearance choice and the volume stand among the switches' list: Tab
// reaches each as a stop of its own, past the list, and their arrows change
// their choice and value rather than move the keyboard on.
TEST_F(PaginaImpostazioniProva, AspettoEVolumeSiRaggiungonoConTabESiCambianoConLeFrecce) {
    pagina->resize(720, 900);
    pagina->show();
    pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get(), 30000));
    auto* scelta = pagina->findChild<SceltaAspetto*>();
    auto* volume = pagina->findChild<VolumePuntini*>();
    QWidget* primo = riga("Guarda i file che arrivano")->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).front();
    primo->setFocus(Qt::TabFocusReason);
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        prova::smaltisciEventi();
        return QApplication::focusWidget();
    };
    ASSERT_EQ(tab(), scelta);
    const int prima = scelta->scelta().value_or(0);
    QTest::keyClick(scelta, prima == 0 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_TRUE(aspettaFinche([&] { return scelta->scelta() != prima; }));
    EXPECT_EQ(QApplication::focusWidget(), scelta);
    // The window takes the new scheme and the page is drawn anew: the keyboard stays on the choice, the page where it was.
    auto* scorre = pagina->findChild<QScrollArea*>();
    ASSERT_NE(scorre, nullptr);
    const int altezza = scorre->verticalScrollBar()->value();
    impostaSchema(pagina.get(), schemaDi(pagina.get()) == Schema::scuro ? Schema::chiaro : Schema::scuro);
    EXPECT_TRUE(aspettaFinche([&] {
        return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QStringLiteral("SceltaAspetto");
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "nothing");
    scorre = pagina->findChild<QScrollArea*>();
    EXPECT_GE(scorre->verticalScrollBar()->value(), altezza > 0 ? 1 : 0) << "the page did not go back to its top";
    scelta = pagina->findChild<SceltaAspetto*>();
    volume = pagina->findChild<VolumePuntini*>();
    ASSERT_EQ(tab(), volume);
    VolumePuntini::impostaVolume(0.5);
    QTest::keyClick(volume, Qt::Key_Right);
    EXPECT_GT(imp().reale("suoni.volume"), 0.5);
    EXPECT_EQ(QApplication::focusWidget(), volume);
    QWidget* dopo = tab();
    EXPECT_TRUE(dopo && !casellaDi(dopo)) << "Tab went back into the switches' list";
}

// An arrow on the appearance choice as the app follows it: the stored choice
// sets the app's scheme a moment later, and the new colours build the page
// anew. A screen reader hears one word, on the choice that stands at the end,
// never first on the one the rebuild takes away.
TEST_F(PaginaImpostazioniProva, UnaFrecciaSullAspettoSiSenteUnaVoltaSullaSceltaCheResta) {
    // What the app does with a stored "aspetto": the scheme follows on the next turn, the window takes it at once.
    const int segui = imp().osserva([](const std::string& chiave) {
        if (chiave == "aspetto")
            QMetaObject::invokeMethod(qApp, [] { AspettoApp::condiviso().applica(); }, Qt::QueuedConnection);
    });
    const QMetaObject::Connection colori = QObject::connect(&AspettoApp::condiviso(), &AspettoApp::cambiato, pagina.get(),
                                                            [this] { impostaSchema(pagina.get(), AspettoApp::condiviso().schema()); });
    pagina->resize(720, 900);
    pagina->show();
    pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get(), 30000));
    QPointer<SceltaAspetto> scelta = pagina->findChild<SceltaAspetto*>();
    scelta->setFocus(Qt::TabFocusReason);
    prova::smaltisciEventi();
    for (const Qt::Key freccia : {Qt::Key_Right, Qt::Key_Left}) {
        prova::FuochiUditi uditi;
        const int prima = scelta->scelta().value_or(0);
        QTest::keyClick(scelta, freccia);
        prova::smaltisciEventi();
        ASSERT_TRUE(aspettaFinche([&] {
            auto* ora = pagina->findChild<SceltaAspetto*>();
            return ora && ora->hasFocus() && ora->scelta() != prima && !uditi.uditi().empty();
        })) << uditi.elenco();
        prova::smaltisciEventi();
        scelta = pagina->findChild<SceltaAspetto*>();
        ASSERT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
        EXPECT_EQ(uditi.uditi().front().vista.data(), scelta.data()) << uditi.elenco();
        EXPECT_EQ(uditi.lasciatoAltrove(), "");
    }
    imp().smettiDiOsservare(segui);
    QObject::disconnect(colori);
    AspettoApp::condiviso().applica();
}

// For a user who is not an administrator the helper's row is no switch: it
// says that only an administrator switches it on, and what Velto does
// without it. For an administrator the note words what polkit does with the
// password.
TEST_F(PaginaImpostazioniProva, LAiutantePerChiNonEAmministratore) {
    auto servizio = std::make_shared<prova::ServizioFinto>();
    impostaServizioAiutante(servizio);
    const auto note = [&] {
        QStringList testi;
        for (const QLabel* l : pagina->findChildren<QLabel*>()) testi << l->text();
        return testi;
    };
    const QString titolo = QString::fromUtf8(rigaAiutanteDiSistema);
    for (const bool amministratore : {false, true}) {
        servizio->amministratore = amministratore;
        AiutanteDiSistema::condiviso().aggiornaStato();
        ASSERT_TRUE(aspettaFinche([&] { return (stato(titolo) == statoSoloAmministratori) != amministratore; }))
            << amministratore;
        prova::fotografa(*pagina, amministratore ? "impostazioni-aiutante-amministratore" : "impostazioni-aiutante-utente",
                         2600);
        EXPECT_EQ(riga(titolo)->isEnabled(), amministratore);
        EXPECT_EQ(note().contains(QString::fromUtf8(notaAiutanteSoloAmministratori)), !amministratore);
        // What polkit said of a password asked earlier in this process is the shared state's.
        const QString polkit =
            QString::fromStdString(notaImpostazioniAiutante(AiutanteDiSistema::condiviso().passwordResta()));
        EXPECT_EQ(note().contains(polkit), amministratore);
    }
    impostaServizioAiutante(nullptr);
    AiutanteDiSistema::condiviso().aggiornaStato();
}

}  // namespace
}  // namespace velto
