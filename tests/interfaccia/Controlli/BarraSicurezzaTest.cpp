// The security bar under the check's results, at the width the window gives
// it by default and in the dark scheme: once "Metti in quarantena" asks its
// last confirmation, the bar carries the two answers, each a real button that
// the keyboard and a screen reader reach, and the yes moves the file.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>

#include "interfaccia/Antivirus/AntivirusARiposo.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Controlli/BarreRisultato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Tasti.h"
#include "motore/Controlli/FonteStatoAntivirus.h"
#include "motore/Finestra/Misure.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

class BarraSicurezzaProva : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        prova::riposaAntivirus();
        prima_ = stato().servizi();
        ServiziAntivirus s = prima_;
        s.esegui = [this](ModoAntivirus, bool, ScansioneFiglia::Figlio&, auto) { return risposta_; };
        s.impostazioni = [this]() -> Impostazioni& { return impostazioni_; };
        s.registro = [](const std::string&) { return true; };
        s.sposta = [this](const std::vector<TrovatoAntivirus>& trovati, const EsitoDiUnoSpostato& esito) {
            for (std::size_t i = 0; i < trovati.size(); ++i) {
                if (rifiuto_) {
                    esito(i, MotivoQuarantena{*rifiuto_});
                    continue;
                }
                spostati_.push_back(trovati[i].percorso);
                ElementoQuarantena e;
                e.id = "prova";
                e.originale = trovati[i].percorso;
                esito(i, e);
            }
        };
        s.elencoQuarantena = [] { return std::vector<ElementoQuarantena>{}; };
        s.suona = nullptr;
        s.apriAntivirus = nullptr;
        stato().impostaServizi(std::move(s));
        ServiziControlli sc;
        sc.antivirus = std::make_shared<FonteStatoAntivirus>(stato());
        c_.motore().impostaServizi(std::move(sc));
        // The shell's copy of the antivirus phase, as the app keeps it.
        riporta_ = QObject::connect(&StatoAntivirusOsservato::condiviso(), &StatoAntivirusOsservato::cambiato, [] {
            StatoLavori l = StatoCondiviso::condiviso().lavori();
            l.antivirus = StatoAntivirusOsservato::condiviso().motore().fase();
            StatoCondiviso::condiviso().impostaLavori(l);
        });
    }
    void TearDown() override {
        QObject::disconnect(riporta_);
        scansiona(std::nullopt);
        stato().esciDallaQuarantena();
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
    // One threat in Downloads, found and chosen.
    void unaMinaccia() {
        EsitoAntivirus e;
        e.fermata = true;
        e.trovati = {{"/home/u/Downloads/eicar.com", {{"EICAR", "file di prova"}}, 68}};
        scansiona(e);
        ASSERT_EQ(stato().risultato().trovatiScelti().size(), 1u);
    }

    prova::CartellaTemporanea cartella_;
    Impostazioni impostazioni_{cartella_ / "preferenze.plist"};
    ServiziAntivirus prima_;
    std::optional<EsitoAntivirus> risposta_;
    std::vector<std::string> spostati_;
    std::optional<std::string> rifiuto_;   // every move fails with this reason
    QMetaObject::Connection riporta_;
    Controlli c_;
};

// The bar as the results page holds it in a window of the default size, dark.
struct Ospite {
    QWidget finestra;
    BarraSicurezza* barra;
    explicit Ospite(Controlli& c) : barra(new BarraSicurezza(c)) {
        impostaSchema(&finestra, Schema::scuro);
        auto* l = new QHBoxLayout(&finestra);
        l->addWidget(barra);
        finestra.resize(static_cast<int>(misure::larghezzaFinestraPunti) - 300, 120);
        finestra.show();
        finestra.activateWindow();
        prova::smaltisciEventi();
    }
};

TEST_F(BarraSicurezzaProva, LUltimaConfermaHaIsuoiDueTastiRaggiungibiliEInvioSposta) {
    unaMinaccia();
    Ospite o(c_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o.finestra, 30000));
    o.barra->quarantena()->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return o.barra->valore().contains("Sposto un file in quarantena"); }));
    EXPECT_EQ(o.barra->etichetta(), "ULTIMA CONFERMA");
    EXPECT_TRUE(prova::aspettaFinche([&] {
        for (const TastoPunti* t : {o.barra->annulla(), o.barra->conferma()})
            if (!t || !t->isVisible() || t->width() <= 0) return false;
        return true;
    }));

    for (TastoPunti* t : {o.barra->annulla(), o.barra->conferma()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isVisible()) << t->text().toStdString();
        EXPECT_TRUE(t->isEnabled()) << t->text().toStdString();
        EXPECT_GT(t->width(), 0);
        EXPECT_GT(t->height(), 0);
        EXPECT_TRUE(t->focusPolicy() & Qt::TabFocus) << t->text().toStdString();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(t);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), t->text());
        EXPECT_FALSE(a->state().invisible);
        EXPECT_FALSE(a->rect().isEmpty());
    }
    EXPECT_EQ(o.barra->conferma()->text(), "Sì, sposta");
    EXPECT_EQ(o.barra->annulla()->text(), "Annulla");
    EXPECT_FALSE(o.barra->quarantena()->isVisible());

    // Return says yes: the file goes into quarantine and the bar says so.
    QTest::keyClick(&o.finestra, Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::fatta; }));
    EXPECT_EQ(spostati_, std::vector<std::string>{"/home/u/Downloads/eicar.com"});
    ASSERT_TRUE(prova::aspettaFinche([&] { return o.barra->etichetta() == "FATTO"; }));
    EXPECT_FALSE(o.barra->conferma()->isVisible());
}

// A move that moved nothing: the bar says the file stayed, not in green and
// never "Fatto", and offers no button for the same move again.
TEST_F(BarraSicurezzaProva, UnoSpostamentoCheNonSpostaNienteNonEFatto) {
    unaMinaccia();
    rifiuto_ = "è di root, non tuo";
    Ospite o(c_);
    o.barra->quarantena()->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return o.barra->conferma() && o.barra->conferma()->isVisible(); }));
    o.barra->conferma()->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::fatta; }));
    EXPECT_TRUE(prova::aspettaFinche([&] { return o.barra->etichetta() == "NON SPOSTATO"; }))
        << o.barra->etichetta().toStdString();
    EXPECT_EQ(o.barra->valore(), "Il file è rimasto dov'era");
    EXPECT_FALSE(o.barra->quarantenaAbilitata());
    EXPECT_EQ(stato().risultato().trovati().size(), 1u) << "the threat is still listed";
}

TEST_F(BarraSicurezzaProva, AnnullaTornaAiRisultatiSenzaSpostare) {
    unaMinaccia();
    Ospite o(c_);
    o.barra->quarantena()->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::conferma; }));
    o.barra->annulla()->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::risultati; }));
    EXPECT_TRUE(spostati_.empty());
    ASSERT_TRUE(prova::aspettaFinche([&] { return o.barra->quarantena()->isVisible(); }));
    EXPECT_FALSE(o.barra->annulla()->isVisible());
}

// Unticking a finding changes neither the check nor the shell's phases: the
// bar's count still follows it, down to the same words as the confirmation.
TEST_F(BarraSicurezzaProva, IlContoDeiSceltiSegueLeSpunte) {
    EsitoAntivirus e;
    e.fermata = true;
    e.trovati = {{"/home/u/Downloads/eicar.com", {{"EICAR", "file di prova"}}, 68},
                 {"/home/u/Downloads/eicar.txt", {{"EICAR", "file di prova"}}, 68}};
    scansiona(e);
    Ospite o(c_);
    ASSERT_TRUE(prova::aspettaFinche([&] { return o.barra->valore() == "2 file da mettere in quarantena"; }))
        << o.barra->valore().toStdString();
    EXPECT_EQ(o.barra->etichetta(), "HAI SCELTO");
    stato().risultato().cambiaScelta("/home/u/Downloads/eicar.txt");
    EXPECT_TRUE(prova::aspettaFinche([&] { return o.barra->valore() == "Un file da mettere in quarantena"; }))
        << o.barra->valore().toStdString();
    o.barra->quarantena()->click();
    EXPECT_TRUE(prova::aspettaFinche([&] { return o.barra->valore().contains("Sposto un file in quarantena"); }));
    o.barra->annulla()->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::risultati; }));
    stato().risultato().cambiaScelta("/home/u/Downloads/eicar.com");
    // Nothing ticked, the findings still there: the bar says they stay, not that nothing is to move.
    EXPECT_TRUE(prova::aspettaFinche([&] { return o.barra->valore() == "Niente: i 2 file trovati restano dove sono"; }))
        << o.barra->valore().toStdString();
    EXPECT_FALSE(o.barra->quarantenaAbilitata());
}

}  // namespace
}  // namespace velto
