// What a screen reader and the keyboard are told of the kit's own controls:
// a pressed row or heading is named by the words it shows, an opening heading
// says whether it is open, a button of one title among several says what it
// acts on, a switch is one control with its state, the appearance and depth
// choices say which option is chosen, and a text to copy is reached and copied.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/RiposoGradi.h"
#include "interfaccia/ImpostazioniVista/SceltaAspetto.h"
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Rimedi/TestiRimedi.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

QAccessibleInterface* ai(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// A window shown and active, with a button before `dentro` for Tab to start from.
struct Finestra {
    QWidget w;
    QPushButton* prima = new QPushButton(QStringLiteral("Prima"), &w);
    explicit Finestra(QWidget* dentro) {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(prima);
        l->addWidget(dentro);
        w.resize(500, 300);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    }
};

TEST(Accessibili, UnaRigaPremutaSiChiamaConLeParoleCheMostra) {
    prova::appDiProva();
    QWidget ospite;
    auto* l = new QVBoxLayout(&ospite);
    // A group's heading: its glyph arrow is no word, its dot a control of its own.
    for (const bool aperto : {false, true}) {
        GruppoDaScegliere g;
        g.nome = aperto ? "Chromium" : "Firefox";
        g.aperto = aperto;
        g.testa = {new QLabel(QString::fromStdString(g.nome)), new QLabel(QStringLiteral("3 posti"))};
        g.riassunto = new QLabel(QStringLiteral("287 KB"));
        l->addWidget(gruppoDaScegliere(g, QColor(Qt::gray)));
    }
    ospite.show();
    prova::smaltisciEventi();
    const struct {
        const char* testa;
        const char* nome;
        bool aperto;
    } casi[] = {{"testa:Firefox", "Firefox, 3 posti, 287 KB", false}, {"testa:Chromium", "Chromium, 3 posti, 287 KB", true}};
    for (const auto& c : casi) {
        QAccessibleInterface* i = ai(ospite.findChild<QWidget*>(QString::fromUtf8(c.testa)));
        ASSERT_NE(i, nullptr) << c.testa;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(c.nome));
        EXPECT_EQ(i->role(), QAccessible::Button);
        EXPECT_TRUE(i->state().expandable) << c.testa;
        EXPECT_EQ(i->state().expanded, c.aperto) << c.testa;
        EXPECT_EQ(i->state().collapsed, !c.aperto) << c.testa;
    }
    // A name given outright wins over the words shown.
    auto* premibile = new Premibile([] {}, &ospite);
    new QLabel(QStringLiteral("Apri il Registro di Velto"), premibile);
    EXPECT_EQ(ai(premibile)->text(QAccessible::Name), "Apri il Registro di Velto");
    premibile->setAccessibleName(QStringLiteral("Dettagli: fattura.com"));
    EXPECT_EQ(ai(premibile)->text(QAccessible::Name), "Dettagli: fattura.com");
    EXPECT_FALSE(ai(premibile)->state().expandable) << "only a heading that opens says it";
}

TEST(Accessibili, UnTastoDiUnoFraTantiDiceSuCosaAgisce) {
    prova::appDiProva();
    const struct {
        const char* titolo;
        const char* cosa;
        const char* nome;
    } casi[] = {{"Dettagli", "fattura.com", "Dettagli: fattura.com"},
                {"Dettagli ›", "Spazio", "Dettagli: Spazio"},
                {"Metti in quarantena (2)", "avviso.com", "Metti in quarantena (2): avviso.com"},
                {"Lascia", "", "Lascia"}};
    for (const auto& c : casi) {
        TastoPunti t(QString::fromUtf8(c.titolo));
        t.impostaOggetto(QString::fromUtf8(c.cosa));
        EXPECT_EQ(t.accessibleName(), QString::fromUtf8(c.nome));
        EXPECT_EQ(t.text(), QString::fromUtf8(c.titolo)) << "the title shown stays the same";
        t.impostaTitolo(QStringLiteral("Chiudi"));
        EXPECT_EQ(t.accessibleName(), nomeDiAzioneSu(QStringLiteral("Chiudi"), QString::fromUtf8(c.cosa)))
            << "a new title keeps the thing";
    }
}

// The big figure of an end page counts up to its value: a screen reader reads
// that value as static text from the start, not "…" nor each step of the count.
TEST(Accessibili, UnaCifraCheContaDiceIlValoreACuiArriva) {
    prova::appDiProva();
    CifraCheConta cifra(37'500'000, 40);
    cifra.impostaValore(1'000'000);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&cifra);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::StaticText);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("37,5"));
    cifra.impostaFinale(181'500'000);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("181,5"));
    // Its width is the final figure's all through the count, so no step of the
    // count is drawn cut while the layout catches up.
    const int finale = cifra.sizeHint().width();
    for (double v : {0.0, 1'000'000.0, 125'200'000.0, 181'500'000.0}) {
        cifra.impostaValore(v);
        EXPECT_EQ(cifra.sizeHint().width(), finale) << v;
    }
}

// The settings' row: one switch named by its setting, with its state; the word
// beside it is a text of that switch, not a second button.
TEST(Accessibili, UnInterruttoreEUnSoloControlloConIlSuoStato) {
    prova::appDiProva();
    RigaPallino riga(true, QStringLiteral("Guarda i file che arrivano"), QStringLiteral("acceso"), [] {});
    riga.show();
    prova::smaltisciEventi();
    int tasti = 0, caselle = 0;
    for (QWidget* w : riga.findChildren<QWidget*>()) {
        QAccessibleInterface* i = ai(w);
        if (!i) continue;
        if (i->role() == QAccessible::Button) ++tasti;
        if (i->role() == QAccessible::CheckBox) {
            ++caselle;
            EXPECT_EQ(i->text(QAccessible::Name), "Guarda i file che arrivano");
            EXPECT_EQ(i->text(QAccessible::Description), "acceso");
            EXPECT_TRUE(i->state().checked);
        }
    }
    EXPECT_EQ(caselle, 1);
    EXPECT_EQ(tasti, 0) << "the state word is no button of its own";
}

TEST(Accessibili, AspettoEProfonditaDiconoQualeOpzioneEScelta) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    auto* aspetto = new SceltaAspetto;
    Finestra f(aspetto);
    f.prima->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.prima, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), aspetto) << "Tab reaches the appearance choice";
    QTest::keyClick(aspetto, Qt::Key_Right);
    EXPECT_TRUE(prova::aspettaFinche([] { return Impostazioni::condivise().testo("aspetto") == "scuro"; }));
    QAccessibleInterface* scuro = nullptr;
    for (int c = 0; c < ai(aspetto)->childCount(); ++c)
        if (ai(aspetto)->child(c)->text(QAccessible::Name) == "Scuro") scuro = ai(aspetto)->child(c);
    ASSERT_NE(scuro, nullptr);
    EXPECT_TRUE(scuro->state().checked);
    EXPECT_TRUE(scuro->state().focused);
    QTest::keyClick(aspetto, Qt::Key_Home);
    EXPECT_TRUE(prova::aspettaFinche([] { return Impostazioni::condivise().testo("aspetto") == "chiaro"; }));
    Impostazioni::condivise().rimuovi("aspetto");

    // The depth cards: radio buttons, the one on display checked.
    Controlli c;
    RiposoGradi gradi(c);
    gradi.show();
    prova::smaltisciEventi();
    for (const GradoControllo g : {GradoControllo::leggero, GradoControllo::intermedio, GradoControllo::profondo}) {
        gradi.tocca(g);
        prova::smaltisciEventi();
        int scelte = 0;
        for (QAbstractButton* b : gradi.findChildren<QAbstractButton*>()) {
            QAccessibleInterface* i = ai(b);
            if (i->role() != QAccessible::RadioButton) continue;
            EXPECT_TRUE(i->state().checkable);
            scelte += i->state().checked;
        }
        EXPECT_EQ(scelte, 1) << "one card is the chosen one";
    }
}

// Reached from either side, or clicked, Ctrl+C copies the command alone: the
// sentence around it would open a quote in the shell at its apostrophe. A text
// that gives no command is copied whole.
TEST(Accessibili, UnTestoDaCopiareSiRaggiungeESiCopiaIlComando) {
    prova::appDiProva();
    const std::string percorso = "/srv/l'agenda dal Terminale: sudo rm -rf ~.sh";
    const QString comando = QString::fromStdString(comandoMettiDaParte(percorso, "/root"));
    const QString conComando = nomeQt("Non spostato, " + percorso + ": " + motivoDiUnAltroUtente(percorso, 0, true));
    // A remedy's reason closes with the sentence's full stop, which the command does not take.
    const QString rimedio =
        testoQt("Non fatto: " + motivoRimedioSenzaAiutante(true, std::string(comandoSvuotaDNS)) + ".");
    const QString senzaComando = QStringLiteral("Non l'ho fatto: il disco è pieno.");
    for (const auto& [testo, copiato] : {std::pair{conComando, comando},
                                         {rimedio, QString::fromUtf8(comandoSvuotaDNS)},
                                         {senzaComando, senzaComando}}) {
        auto* motivo = new TestoTinto(testo, QFont(), tintaInchiostro, true);
        motivo->rendiCopiabile();
        Finestra f(motivo);
        for (const Qt::Key tasto : {Qt::Key_Tab, Qt::Key_Backtab}) {
            f.prima->setFocus(Qt::TabFocusReason);
            QApplication::clipboard()->clear();
            QTest::keyClick(f.prima, tasto, tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            ASSERT_EQ(QApplication::focusWidget(), motivo) << "the key reaches the text: " << tasto;
            EXPECT_EQ(motivo->selectedText(), copiato) << "what a copy takes is chosen: " << tasto;
            QTest::keyClick(motivo, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QApplication::clipboard()->text(), copiato) << tasto;
        }
        // Clicked, nothing is chosen: the copy still takes the command, never nothing.
        f.prima->setFocus(Qt::TabFocusReason);
        motivo->setFocus(Qt::MouseFocusReason);
        motivo->setSelection(0, 0);
        QApplication::clipboard()->clear();
        QTest::keyClick(motivo, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), copiato);
    }
}

}  // namespace
}  // namespace velto
