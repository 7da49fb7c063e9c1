// Sicurezza's results worked with the keyboard alone, beside a stand-in for
// the sidebar: the check started with Space leaves the keyboard on the first
// finding; the arrows and Space tick exactly the files they reach, each tick
// the same object before and after; Tab goes through the page in the order it
// reads; the move asked and confirmed with Return leaves the keyboard on what
// the move left to choose, else under its outcome, and what was not moved stays listed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../DomandaIntera.h"
#include "interfaccia/Antivirus/AntivirusARiposo.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FinestraGrande/AmbienteGuscio.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Controlli/FonteStatoAntivirus.h"
#include "motore/Finestra/Misure.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

using namespace std::chrono_literals;

const std::vector<std::string> percorsi{"/home/u/Downloads/fattura.com", "/home/u/Downloads/bolletta.com",
                                        "/home/u/Downloads/avviso.com"};

QWidget* fuoco() { return QApplication::focusWidget(); }
std::string nomeAFuoco() { return fuoco() ? fuoco()->accessibleName().toStdString() : "(nessuno)"; }
// The keyboard rests on the words that tell how a task ended, shown, and they read `inizio…`.
bool sulleParoleDellaFine(const QString& inizio = {}) {
    QWidget* f = fuoco();
    return f && sonoParoleDellaFine(f) && f->isVisible() && (inizio.isEmpty() || f->accessibleName().startsWith(inizio) ||
                                                              qobject_cast<QLabel*>(f)->text().startsWith(inizio));
}
// Tab from the end's words, over the texts a person may read or copy, comes to `controllo` first.
template <class C>
bool unTabDopo(C controllo) {
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(fuoco(), Qt::Key_Tab);
        if (fuoco() && fuoco() == controllo()) return true;
        if (!qobject_cast<QLabel*>(fuoco())) return false;
    }
    return false;
}

class SicurezzaDaTastiera : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        prova::riposaAntivirus();
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        prima_ = stato().servizi();
        ServiziAntivirus s = prima_;
        s.esegui = [](ModoAntivirus, bool, ScansioneFiglia::Figlio&, auto) {
            EsitoAntivirus e;
            e.fermata = true;
            for (const std::string& p : percorsi) e.trovati.push_back({p, {{"EICAR", "file di prova"}}, 68});
            return std::optional<EsitoAntivirus>(e);
        };
        s.impostazioni = [this]() -> Impostazioni& { return impostazioni_; };
        s.registro = [](const std::string&) { return true; };
        s.sposta = [this](const std::vector<TrovatoAntivirus>& trovati, const EsitoDiUnoSpostato& esito) {
            for (std::size_t i = 0; i < trovati.size(); ++i) {
                if (rifiuto_) {
                    esito(i, MotivoQuarantena{*rifiuto_});
                    continue;
                }
                spostati_.insert(trovati[i].percorso);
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
        sc.sfondo = [](std::function<void()> lavoro) { lavoro(); };
        sc.protezioneSistema = [] { return LetturaProtezione{true, "AppArmor"}; };
        sc.firewall = [] { return LetturaProtezione{}; };
        sc.cifraturaDisco = [] { return LetturaProtezione{true, "LUKS"}; };
        sc.regoleMalware = [] { return ContoRegole{}; };
        sc.antivirus = std::make_shared<FonteStatoAntivirus>(stato());
        c_.motore().impostaServizi(std::move(sc));
        // The shell's copy of the antivirus phase, as the app keeps it.
        riporta_ = QObject::connect(&StatoAntivirusOsservato::condiviso(), &StatoAntivirusOsservato::cambiato, [] {
            StatoLavori l = StatoCondiviso::condiviso().lavori();
            l.antivirus = StatoAntivirusOsservato::condiviso().motore().fase();
            StatoCondiviso::condiviso().impostaLavori(l);
        });

        auto* l = new QHBoxLayout(&finestra_);
        indice_ = new QPushButton(QStringLiteral("Indice"));
        fuoriDallaPagina(indice_);
        l->addWidget(indice_);
        pagina_ = new PaginaSezione(Sezione::sicurezza, c_);
        l->addWidget(pagina_, 1);
        finestra_.resize(1000, 900);
        finestra_.show();
        finestra_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra_, 30000));
    }
    void TearDown() override {
        QObject::disconnect(riporta_);
        prova::riposaAntivirus();
        stato().impostaServizi(prima_);
        impostaPianificatore(std::shared_ptr<Pianificatore>(std::shared_ptr<Pianificatore>{}, &prova::pianificatoreDiProva()));
        impostaOrologio(nullptr);
    }
    static StatoAntivirus& stato() { return StatoAntivirusOsservato::condiviso().motore(); }

    // Runs the fake clock until `fatto` holds.
    template <class C>
    bool scorriFinche(C fatto) {
        return prova::aspettaFinche([&] {
            pianificatore_->scorri(1s);
            return fatto();
        });
    }
    // The tick of the finding at `percorso`, as the page shows it now.
    QWidget* spunta(const std::string& percorso) const {
        auto* riga = pagina_->findChild<RigaPallino*>(QString::fromStdString(percorso));
        if (!riga || !riga->isVisible()) return nullptr;
        for (QAbstractButton* b : riga->findChildren<QAbstractButton*>())
            if (casellaDi(b)) return b;
        return nullptr;
    }
    QAbstractButton* tastoVisibile(const QString& titolo) const {
        for (QAbstractButton* b : pagina_->findChildren<QAbstractButton*>())
            if (b->text() == titolo && b->isVisible()) return b;
        return nullptr;
    }
    std::set<std::string> scelti() const { return stato().risultato().scelti(); }
    // The keyboard comes to what `dove` names and is still there once the page has settled.
    template <class D>
    bool fuocoResta(D dove) const {
        if (!prova::aspettaFinche([&] { return fuoco() && fuoco() == dove(); })) return false;
        prova::smaltisciEventi();
        return fuoco() && fuoco() == dove();
    }

    // The section checked by pressing «Controlla» with Space; its results show with their findings.
    void controllaConLaTastiera() {
        QAbstractButton* controlla = tastoVisibile(QStringLiteral("Controlla"));
        ASSERT_NE(controlla, nullptr);
        controlla->setFocus(Qt::TabFocusReason);
        QTest::keyClick(controlla, Qt::Key_Space);
        ASSERT_TRUE(scorriFinche([&] { return pagina_->tipo() == TipoPagina::risultati && spunta(percorsi[2]); }));
        ASSERT_EQ(scelti(), std::set<std::string>(percorsi.begin(), percorsi.end()));
    }

    prova::CartellaTemporanea cartella_;
    Impostazioni impostazioni_{cartella_ / "preferenze.plist"};
    ServiziAntivirus prima_;
    std::set<std::string> spostati_;
    std::optional<std::string> rifiuto_;   // every move fails with this reason
    QMetaObject::Connection riporta_;
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(std::chrono::system_clock::now());
    std::shared_ptr<prova::PianificatoreFinto> pianificatore_ = std::make_shared<prova::PianificatoreFinto>(orologio_);
    Controlli c_;
    QWidget finestra_;
    QPushButton* indice_ = nullptr;
    PaginaSezione* pagina_ = nullptr;
};

TEST_F(SicurezzaDaTastiera, LeFrecceESpazioScelgonoIFileCheRaggiungonoELaSpuntaRestaLaStessa) {
    controllaConLaTastiera();
    // The check started with the keyboard ends on the sentence that sums it up;
    // its first finding is the next stop.
    EXPECT_TRUE(prova::aspettaFinche([&] { return sulleParoleDellaFine(); })) << "not on " << nomeAFuoco();
    EXPECT_TRUE(unTabDopo([&] { return spunta(percorsi[0]); })) << "the first finding, not " << nomeAFuoco();

    // Down, Space, Down, Space: the second and the third file, and no other.
    std::vector<QPointer<QWidget>> caselle;
    for (const std::string& p : percorsi) caselle.emplace_back(spunta(p));
    for (std::size_t i : {1u, 2u}) {
        QTest::keyClick(fuoco(), Qt::Key_Down);
        ASSERT_EQ(fuoco(), caselle[i].data()) << nomeAFuoco();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(caselle[i]);
        ASSERT_TRUE(a && a->state().checked);
        QTest::keyClick(fuoco(), Qt::Key_Space);
        EXPECT_FALSE(scelti().contains(percorsi[i])) << percorsi[i];
        ASSERT_TRUE(prova::aspettaFinche([&] { return caselle[i] && !a->state().checked; })) << percorsi[i];
        EXPECT_EQ(fuoco(), caselle[i].data()) << "Space keeps the keyboard on the tick, not on " << nomeAFuoco();
    }
    EXPECT_EQ(scelti(), std::set<std::string>{percorsi[0]});
    for (std::size_t i = 0; i < caselle.size(); ++i) {
        EXPECT_EQ(spunta(percorsi[i]), caselle[i].data()) << "each row keeps its tick: " << percorsi[i];
    }
    EXPECT_TRUE(tastoVisibile(QStringLiteral("Metti in quarantena"))->isEnabled());

    // Tab leaves the list for what follows it on the page, in the order the page reads.
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), tastoVisibile(QStringLiteral("Dettagli ›"))) << nomeAFuoco();
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    ASSERT_EQ(fuoco(), tastoVisibile(QStringLiteral("Metti in quarantena"))) << nomeAFuoco();

    // Return asks, and the keyboard goes to the question's way back on the bar:
    // a second Return never moves the files unasked.
    QTest::keyClick(fuoco(), Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return tastoVisibile(QStringLiteral("Sì, sposta")); }));
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() == tastoVisibile(QStringLiteral("Annulla")); }))
        << nomeAFuoco();
    // Shift+Tab from the answers goes back through «Dettagli ›», never the bar first.
    QTest::keyClick(fuoco(), Qt::Key_Backtab);
    EXPECT_EQ(fuoco(), tastoVisibile(QStringLiteral("Dettagli ›"))) << nomeAFuoco();
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), tastoVisibile(QStringLiteral("Annulla"))) << nomeAFuoco();
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    ASSERT_EQ(fuoco(), tastoVisibile(QStringLiteral("Sì, sposta"))) << nomeAFuoco();

    // Return on the yes moves exactly the file left ticked; the keyboard goes
    // to the words that tell the move, then on to what the move left to
    // choose, the first of the two files left unticked.
    QTest::keyClick(fuoco(), Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::fatta; }));
    EXPECT_EQ(spostati_, std::set<std::string>{percorsi[0]});
    EXPECT_TRUE(prova::aspettaFinche([&] { return spunta(percorsi[1]) && spunta(percorsi[2]); }));
    EXPECT_EQ(spunta(percorsi[0]), nullptr);
    EXPECT_TRUE(prova::aspettaFinche([&] { return sulleParoleDellaFine(QStringLiteral("Fatto")); })) << nomeAFuoco();
    EXPECT_TRUE(unTabDopo([&] { return spunta(percorsi[1]); })) << "the first finding left, not " << nomeAFuoco();
}

// Every ticked file moved: the keyboard goes to the move's outcome, however
// late it is shown, never to the page's top; the first control under it is one Tab away.
TEST_F(SicurezzaDaTastiera, DopoLoSpostamentoIlFuocoVaAlPrimoTastoSottoLEsito) {
    controllaConLaTastiera();
    QAbstractButton* metti = tastoVisibile(QStringLiteral("Metti in quarantena"));
    ASSERT_NE(metti, nullptr);
    metti->setFocus(Qt::TabFocusReason);
    QTest::keyClick(metti, Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return fuoco() && fuoco() == tastoVisibile(QStringLiteral("Annulla")); }))
        << nomeAFuoco();
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    ASSERT_EQ(fuoco(), tastoVisibile(QStringLiteral("Sì, sposta"))) << nomeAFuoco();
    QTest::keyClick(fuoco(), Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::fatta; }));
    EXPECT_EQ(spostati_, std::set<std::string>(percorsi.begin(), percorsi.end()));
    EXPECT_TRUE(prova::aspettaFinche([&] { return sulleParoleDellaFine(QStringLiteral("Fatto")); })) << nomeAFuoco();
    prova::smaltisciEventi();
    EXPECT_TRUE(sulleParoleDellaFine()) << "the outcome, and it stays there, not " << nomeAFuoco();
    EXPECT_TRUE(unTabDopo([&] { return tastoVisibile(QStringLiteral("Dettagli ›")); }))
        << "«Dettagli ›» under the outcome, not " << nomeAFuoco();
}

// A move that moved nothing: the files it could not move and those left
// unticked all stay listed, to choose again, until a new scan.
TEST_F(SicurezzaDaTastiera, DopoUnoSpostamentoCheNonSpostaNienteITrovatiRestano) {
    controllaConLaTastiera();
    stato().risultato().cambiaScelta(percorsi[2]);
    rifiuto_ = "è di root, non tuo";
    tastoVisibile(QStringLiteral("Metti in quarantena"))->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return tastoVisibile(QStringLiteral("Sì, sposta")); }));
    tastoVisibile(QStringLiteral("Sì, sposta"))->click();
    ASSERT_TRUE(prova::aspettaFinche([&] { return stato().fase() == FaseAntivirus::fatta; }));
    EXPECT_TRUE(spostati_.empty());
    EXPECT_TRUE(prova::aspettaFinche([&] {
        for (const std::string& p : percorsi)
            if (!spunta(p) || !spunta(p)->isEnabled()) return false;
        return true;
    }));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(spunta(percorsi[2]));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->state().checked);
    // Told first, then the files to choose again, past the reason a person may copy.
    EXPECT_TRUE(prova::aspettaFinche([&] { return sulleParoleDellaFine(); })) << nomeAFuoco();
    EXPECT_TRUE(unTabDopo([&] { return spunta(percorsi[0]); })) << "the first finding, not " << nomeAFuoco();
}

// The question asked by the pointer, the keyboard left on the page's headline
// (a click draws no ring): the keyboard still goes to its way back, heard with
// the question, and in the window at its narrowest the question shows whole.
TEST_F(SicurezzaDaTastiera, UnClicSuMettiInQuarantenaApreSuAnnullaConLaDomandaIntera) {
    // The page as wide as the window at its smallest leaves it, beside its sidebar.
    using namespace misure;
    indice_->setFixedWidth(int(xPannelloPunti));
    finestra_.resize(int(larghezzaMinimaPunti), int(altezzaMinimaPunti));
    controllaConLaTastiera();
    ASSERT_TRUE(prova::aspettaFinche([&] { return sulleParoleDellaFine(); })) << nomeAFuoco();
    QAbstractButton* metti = tastoVisibile(QStringLiteral("Metti in quarantena"));
    ASSERT_NE(metti, nullptr);
    QTest::mouseClick(metti, Qt::LeftButton);
    ASSERT_TRUE(prova::aspettaFinche([&] { return tastoVisibile(QStringLiteral("Sì, sposta")); }));
    EXPECT_TRUE(fuocoResta([&] { return tastoVisibile(QStringLiteral("Annulla")); })) << nomeAFuoco();
    QAbstractButton* annulla = tastoVisibile(QStringLiteral("Annulla"));
    ASSERT_NE(annulla, nullptr);
    EXPECT_TRUE(annulla->accessibleDescription().startsWith(QStringLiteral("Sposto"))) << annulla->accessibleDescription().toStdString();
    EXPECT_EQ(prova::domandaNonIntera(finestra_, *annulla), "");

    // «Annulla» clicked gives the keyboard back to the button that asked, as its key does.
    QTest::mouseClick(annulla, Qt::LeftButton);
    EXPECT_TRUE(fuocoResta([&] { return tastoVisibile(QStringLiteral("Metti in quarantena")); })) << nomeAFuoco();
}

}  // namespace
}  // namespace velto
