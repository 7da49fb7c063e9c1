// The threats of the last scan in the general check's report: under the
// security row's details, each one a choice; a choice made there changes at
// once the row's number and sentence, the title and the buttons.
#include <gtest/gtest.h>

#include <QAccessible>

#include <QAbstractButton>
#include <QLabel>
#include <QCoreApplication>

#include <cstdlib>

#include "interfaccia/Antivirus/AntivirusARiposo.h"
#include "interfaccia/AppDiProva.h"
#include "Prove/Motore/EsempiControllo.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/PaginaGenerale.h"
#include "interfaccia/Controlli/RigaResoconto.h"
#include "interfaccia/Controlli/ScelteSezione.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "interfaccia/Controlli/SchermataResoconto.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Controlli/FonteStatoAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

class ResocontoMinacce : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        prova::riposaAntivirus();
        prima_ = stato().servizi();
        ServiziAntivirus s = prima_;
        s.esegui = [this](ModoAntivirus, bool, ScansioneFiglia::Figlio&, auto) { return risposta_; };
        s.impostazioni = [this]() -> Impostazioni& { return impostazioni_; };
        s.registro = [](const std::string&) { return true; };
        s.suona = nullptr;
        s.apriAntivirus = nullptr;
        stato().impostaServizi(std::move(s));
        ServiziControlli sc;
        sc.antivirus = std::make_shared<FonteStatoAntivirus>(stato());
        c_.motore().impostaServizi(std::move(sc));
    }
    void TearDown() override {
        prova::riposaAntivirus();
        stato().impostaServizi(prima_);
    }
    static StatoAntivirus& stato() { return StatoAntivirusOsservato::condiviso().motore(); }
    void scansiona(std::optional<EsitoAntivirus> e) {
        risposta_ = std::move(e);
        bool finito = false;
        stato().corsa().scansiona(ModoAntivirus::veloce, true, {}, [&](auto) { finito = true; });
        ASSERT_TRUE(prova::aspettaFinche([&] { return finito; }));
    }

    prova::CartellaTemporanea cartella_;
    Impostazioni impostazioni_{cartella_ / "preferenze.plist"};
    ServiziAntivirus prima_;
    std::optional<EsitoAntivirus> risposta_;
    Controlli c_;
};

TEST_F(ResocontoMinacce, LeMinacceStannoSottoLaRigaDellaSicurezzaEOgniSceltaCambiaIlResoconto) {
    EsitoAntivirus e;
    // A stopped scan: the model keeps no summary of it in the settings.
    e.fermata = true;
    e.trovati = {{"/home/u/Downloads/eicar.com", {{"EICAR", "file di prova"}}, 68},
                 {"/home/u/Downloads/prova.zip/eicar.txt", {{"EICAR", "file di prova"}}, 68}};
    scansiona(e);
    riempiDiEsempio(c_.motore());
    ASSERT_TRUE(c_.motore().spazio().scelteSpazio().empty() && c_.motore().riordino().scelteApp().empty()) << "only the threats are chosen";
    PaginaGenerale pagina(c_);
    pagina.resize(880, 700);
    auto* r = qobject_cast<SchermataResoconto*>(pagina.schermata());
    ASSERT_TRUE(r);
    RigaResoconto* sicurezza = r->riga(Sezione::sicurezza);
    EXPECT_EQ(sicurezza->sommario().numero, "2") << "both findings start out chosen";
    EXPECT_EQ(sicurezza->sommario().unita, "file");
    // Each row's drawn figure ("2 file" here) is on the screen reader's tree, read with its section.
    for (Sezione sez : {Sezione::spazio, Sezione::sicurezza, Sezione::prestazioni}) {
        const SommarioRiga s = r->riga(sez)->sommario();
        const QString atteso = QString::fromUtf8(etichettaSezione(sez).data()) + QStringLiteral(": ") +
                               QString::fromStdString(s.numero + (s.unita.empty() ? "" : " " + s.unita));
        bool letto = false;
        for (QWidget* w : r->riga(sez)->findChildren<QWidget*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            letto = letto || (a->role() == QAccessible::StaticText && a->text(QAccessible::Name) == atteso);
        }
        EXPECT_TRUE(letto) << atteso.toStdString();
    }

    pagina.apri(Sezione::sicurezza);
    ASSERT_TRUE(sicurezza->scelte());
    auto* minacce = sicurezza->scelte()->findChild<MinacceNelResoconto*>();
    ASSERT_TRUE(minacce) << "the threats block is part of the security choices";
    auto riga = [&](const char* percorso) { return minacce->findChild<RigaPallino*>(percorso); };
    ASSERT_TRUE(riga("/home/u/Downloads/eicar.com"));
    ASSERT_TRUE(riga("/home/u/Downloads/prova.zip/eicar.txt"));
    // Each threat is named with its path: two files of the same name stay two.
    const auto valore = [&](const char* percorso) {
        QStringList nomi;
        for (const QWidget* x : riga(percorso)->findChildren<QWidget*>()) nomi << x->accessibleName();
        return nomi;
    };
    EXPECT_TRUE(valore("/home/u/Downloads/eicar.com").contains(QString::fromStdString(percorsoConCasa("/home/u/Downloads/eicar.com"))));
    EXPECT_TRUE(valore("/home/u/Downloads/prova.zip/eicar.txt")
                    .contains(QString::fromStdString(percorsoConCasa("/home/u/Downloads/prova.zip/eicar.txt"))));
    EXPECT_TRUE(prova::tasto(*minacce, "Dettagli nell'Antivirus ›") || minacce->findChild<QWidget*>("Dettagli nell'Antivirus ›"));
    if (const char* cartella = std::getenv("FOTO_CONTROLLI")) {
        pagina.show();
        ASSERT_TRUE(prova::vistaFerma(pagina));
        pagina.grab().save(QString(cartella) + "/generale-resoconto-minacce.png");
    }

    // One left out: the row says one file; both left out: the threats wait for the user.
    riga("/home/u/Downloads/eicar.com")->findChild<QAbstractButton*>()->click();
    EXPECT_EQ(stato().risultato().scelti().size(), 1u);
    EXPECT_EQ(sicurezza->sommario().numero, "1");
    riga("/home/u/Downloads/prova.zip/eicar.txt")->findChild<QAbstractButton*>()->click();
    EXPECT_EQ(sicurezza->sommario().numero, "2");
    EXPECT_EQ(sicurezza->sommario().unita, "minacce");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing else chosen either: no button leads on, and the two threats left
    // to the user keep the title from calling the computer velto.
    EXPECT_TRUE(r->titolo().startsWith("C'è qualcosa da guardare")) << r->titolo().toStdString();
    EXPECT_FALSE(prova::tasto(*r, "Rendi velto"));
    // The end of a tidy-up over the same check keeps the threats left on the
    // page: not "velto", and the security column counts them, never "0 minacce".
    {
        SchermataFine fine(c_);
        const auto* titolo = fine.findChild<TitoloStretto*>("titoloFine");
        ASSERT_TRUE(titolo);
        EXPECT_EQ(titolo->testo(), "Resta qualcosa da guardare.");
        const QWidget* colonna = fine.findChild<QWidget*>("colonna|sicurezza");
        ASSERT_TRUE(colonna);
        QStringList scritte;
        for (const QLabel* x : colonna->findChildren<QLabel*>()) scritte << x->text();
        EXPECT_TRUE(scritte.contains("2")) << scritte.join(" | ").toStdString();
        EXPECT_TRUE(scritte.contains("Da guardare: le scegli tu nell'Antivirus.")) << scritte.join(" | ").toStdString();
        EXPECT_FALSE(scritte.contains("Nessun file pericoloso da mettere da parte."));
    }
    // Chosen again from the report: the way to the confirmation comes back.
    riga("/home/u/Downloads/eicar.com")->findChild<QAbstractButton*>()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prova::tasto(*r, "Rendi velto"));
}

// The end of a tidy-up after a scan that was stopped, ran without all of
// Velto's rules, or never started says so, as the report does: only a scan
// that finished with all its rules lets the computer be called velto.
TEST_F(ResocontoMinacce, LaFineDiUnaScansioneNonFinitaNonEVelto) {
    EsitoAntivirus intera, fermata, senzaRegole;
    fermata.fermata = true;
    senzaRegole.senzaRegole = {"apple"};
    const std::vector<std::pair<std::optional<EsitoAntivirus>, QString>> casi{
        {intera, "Il tuo computer è velto."},
        {fermata, "L'antivirus si è fermato prima della fine."},
        {senzaRegole, "L'antivirus non aveva tutte le regole."},
        {std::nullopt, "L'antivirus non è partito."},
    };
    for (const auto& [esito, atteso] : casi) {
        prova::riposaAntivirus();
        if (esito) scansiona(*esito);
        SchermataFine fine(c_);
        const auto* titolo = fine.findChild<TitoloStretto*>("titoloFine");
        ASSERT_TRUE(titolo);
        EXPECT_EQ(titolo->testo(), atteso) << atteso.toStdString();
    }
}

}  // namespace
}  // namespace velto
