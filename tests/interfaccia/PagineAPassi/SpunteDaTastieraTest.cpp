// A list of ticks as a person without a mouse and a screen reader meet it:
// the keyboard walks the ticks and presses the one it is on, and a list that
// rebuilds itself after each change keeps the very tick that was pressed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interfaccia/AccessibiliDiProva.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/SceltaSchede.h"
#include "interfaccia/Puntini/VisteCondivise.h"

namespace velto {
namespace {

// A page in the shape the tool pages have: a button, a short scrolling list
// rebuilt whole on every change with a figure over it, a button. "bloccata"
// is a row whose tick is dimmed, "mostrata" a row whose dot only shows.
class PaginaDiProva : public QWidget {
public:
    std::vector<std::string> voci{"uno", "bloccata", "due", "mostrata", "tre", "quattro", "cinque", "sei", "sette"};
    std::set<std::string> scelte;
    QPushButton* prima = nullptr;
    QPushButton* dopo = nullptr;
    QScrollArea* area = nullptr;
    QWidget* contenuto = nullptr;
    QVBoxLayout* radice = nullptr;

    PaginaDiProva() {
        auto* l = new QVBoxLayout(this);
        prima = new QPushButton(QStringLiteral("Prima"), this);
        l->addWidget(prima);
        auto* dentro = new QWidget;
        radice = new QVBoxLayout(dentro);
        area = scorrimentoSenzaBarre(dentro);
        area->setFixedHeight(120);
        l->addWidget(area);
        dopo = new QPushButton(QStringLiteral("Dopo"), this);
        l->addWidget(dopo);
        ricostruisci();
        resize(400, 300);
    }

    void inverti(const std::string& v) {
        if (!scelte.erase(v)) scelte.insert(v);
        ricostruisci();
    }

    void ricostruisci() {
        QWidget* vecchio = scartaContenuto(contenuto);
        QVBoxLayout* l = nullptr;
        contenuto = colonna(0, &l);
        auto* figura = new QLabel(QString::number(scelte.size()) + QStringLiteral(" scelte"));
        figura->setObjectName(QStringLiteral("figura"));
        l->addWidget(figura);
        for (const std::string& v : voci) {
            const QString nome = QString::fromStdString(v);
            if (v == "mostrata") {
                l->addWidget(pallino(Pallino::Stato::pieno));
                continue;
            }
            QWidget* riga = rigaDaScegliere("riga:" + v, nome, scelte.contains(v), [this, v] { inverti(v); },
                                            new QLabel(nome), new QLabel(QStringLiteral("1 MB")));
            riga->setEnabled(v != "bloccata");
            l->addWidget(riga);
        }
        radice->addWidget(contenuto);
        conservaCaselle(vecchio, contenuto);
    }

    QString figura() const { return findChild<QLabel*>(QStringLiteral("figura"))->text(); }
};

QWidget* fuoco() { return QApplication::focusWidget(); }
QString nomeAFuoco() { return fuoco() ? fuoco()->accessibleName() : QString(); }

class SpunteDaTastiera : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        p_.show();
        p_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p_, 30000));
    }
    // The tick named `nome` (the list shows what it rebuilt once its events run).
    QWidget* spunta(const QString& nome) {
        QWidget* trovata = nullptr;
        prova::aspettaFinche([&] {
            for (QWidget* w : p_.findChildren<QWidget*>())
                if (casellaDi(w) && w->accessibleName() == nome && w->isVisible()) trovata = w;
            return trovata != nullptr;
        });
        return trovata;
    }
    PaginaDiProva p_;
};

TEST_F(SpunteDaTastiera, TabEntraEdEsceLeFrecceScorronoLeSpunteESpazioSceglie) {
    p_.prima->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(nomeAFuoco(), QStringLiteral("uno")) << "Tab enters the list on its first tick";
    // Down passes over the dimmed tick and the dot that only shows.
    const struct {
        Qt::Key tasto;
        const char* dopo;
    } mosse[] = {{Qt::Key_Down, "due"}, {Qt::Key_Down, "tre"},  {Qt::Key_Up, "due"},       {Qt::Key_Up, "uno"},
                 {Qt::Key_Up, "uno"},   {Qt::Key_End, "sette"}, {Qt::Key_Down, "sette"},   {Qt::Key_Home, "uno"},
                 {Qt::Key_Down, "due"}};
    for (const auto& m : mosse) {
        QTest::keyClick(fuoco(), m.tasto);
        EXPECT_EQ(nomeAFuoco(), QString::fromUtf8(m.dopo)) << "after key " << m.tasto;
    }
    // Space presses the tick the keyboard is on; the list rebuilds and the keyboard stays on it.
    QPointer<QWidget> due = fuoco();
    QTest::keyClick(fuoco(), Qt::Key_Space);
    EXPECT_EQ(p_.scelte, std::set<std::string>{"due"});
    EXPECT_EQ(p_.figura(), "1 scelte");
    ASSERT_TRUE(prova::aspettaFinche([&] { return due && due->hasFocus(); })) << nomeAFuoco().toStdString();
    QTest::keyClick(fuoco(), Qt::Key_Space);
    EXPECT_TRUE(p_.scelte.empty());
    ASSERT_TRUE(prova::aspettaFinche([&] { return due && due->hasFocus(); }));
    // Return presses it as Space does, as it presses a focused button.
    QTest::keyClick(fuoco(), Qt::Key_Return);
    EXPECT_EQ(p_.scelte, std::set<std::string>{"due"});
    ASSERT_TRUE(prova::aspettaFinche([&] { return due && due->hasFocus(); }));
    QTest::keyClick(fuoco(), Qt::Key_Return);
    EXPECT_TRUE(p_.scelte.empty());
    ASSERT_TRUE(prova::aspettaFinche([&] { return due && due->hasFocus(); }));
    // Tab leaves the list at once, and Shift+Tab from there as well.
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), p_.dopo);
    QTest::keyClick(fuoco(), Qt::Key_Backtab);
    EXPECT_TRUE(casellaDi(fuoco()));
    QTest::keyClick(fuoco(), Qt::Key_Backtab);
    EXPECT_EQ(fuoco(), p_.prima);
}

TEST_F(SpunteDaTastiera, LaSpuntaAFuocoSiVedeNelloScorrimento) {
    QWidget* uno = spunta("uno");
    uno->setFocus(Qt::TabFocusReason);
    const QImage conAnello = uno->grab().toImage();
    QTest::keyClick(fuoco(), Qt::Key_End);
    EXPECT_NE(uno->grab().toImage(), conAnello) << "the ring leaves the tick the keyboard left";
    QWidget* ultima = fuoco();
    ASSERT_EQ(nomeAFuoco(), "sette");
    const QRect nellaVista(ultima->mapTo(p_.area->viewport(), QPoint(0, 0)), ultima->size());
    EXPECT_TRUE(p_.area->viewport()->rect().contains(nellaVista)) << "the list scrolled to the tick";
}

// A screen reader follows the object it pressed: the same check box, in its
// new state, after the list rebuilt around it.
TEST_F(SpunteDaTastiera, LaSpuntaPremutaRestaLaStessaCasella) {
    QAccessibleInterface* casella = prova::accessibile(&p_, "tre", QAccessible::CheckBox);
    ASSERT_NE(casella, nullptr) << prova::nomiAccessibili(&p_);
    const QAccessible::Id id = QAccessible::uniqueId(casella);
    casella->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(p_.scelte, std::set<std::string>{"tre"});
    ASSERT_TRUE(prova::aspettaFinche([&] {
        QAccessibleInterface* dopo = prova::accessibile(&p_, "tre", QAccessible::CheckBox);
        return dopo && dopo->state().checked;
    }));
    EXPECT_EQ(QAccessible::uniqueId(prova::accessibile(&p_, "tre", QAccessible::CheckBox)), id);
}

TEST_F(SpunteDaTastiera, QuandoLaRigaAFuocoSparisceIlFuocoVaAlPrimoControllo) {
    spunta("quattro")->setFocus(Qt::TabFocusReason);
    std::erase(p_.voci, "quattro");
    p_.ricostruisci();
    EXPECT_TRUE(prova::aspettaFinche([] { return nomeAFuoco() == "uno"; })) << nomeAFuoco().toStdString();
}

// Rows whose whole title is their tick (a section's choices, the settings):
// the arrows walk the ticks, Space presses one, the row's value is no second stop.
TEST(RigheConPallino, LeFrecceScorronoLeRigheESpazioLePreme) {
    prova::appDiProva();
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    std::set<int> scelte;
    std::vector<RigaPallino*> righe;
    for (int i = 0; i < 3; ++i) {
        auto* r = new RigaPallino(false, QStringLiteral("Riga %1").arg(i), QStringLiteral("1 MB"), [&scelte, &righe, i] {
            if (!scelte.erase(i)) scelte.insert(i);
            righe[std::size_t(i)]->impostaScelto(scelte.contains(i));
        });
        righe.push_back(r);
        l->addWidget(r);
    }
    auto* dopo = new QPushButton(QStringLiteral("Dopo"));
    l->addWidget(dopo);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    righe[0]->findChild<QAbstractButton*>()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuoco(), Qt::Key_Down);
    EXPECT_EQ(nomeAFuoco(), "Riga 1");
    QTest::keyClick(fuoco(), Qt::Key_Right);
    EXPECT_EQ(nomeAFuoco(), "Riga 1") << "a row with no button of its own keeps the keyboard on Right";
    QTest::keyClick(fuoco(), Qt::Key_Space);
    EXPECT_EQ(scelte, std::set<int>{1});
    QAccessibleInterface* casella = QAccessible::queryAccessibleInterface(fuoco());
    EXPECT_TRUE(casella->state().checked);
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), dopo) << "Tab leaves the rows at once";
}

// Groups whose heads open them, as the tool pages list them: the list is one
// Tab stop, a head is reached from its group's tick with Right and left with
// Left, and Return or Space on it opens the group.
TEST(GruppiDaTastiera, LElencoEUnaSolaFermataEIlTastoDellaRigaSiRaggiungeConLeFrecce) {
    prova::appDiProva();
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    auto* prima = new QPushButton(QStringLiteral("Prima"));
    l->addWidget(prima);
    auto* dentro = new QWidget;
    auto* colonnaGruppi = new QVBoxLayout(dentro);
    std::vector<std::string> aperti;
    for (const char* nome : {"Uno", "Due", "Tre"}) {
        GruppoDaScegliere g;
        g.nome = nome;
        g.invertiGruppo = [] {};
        g.invertiTendina = [&aperti, nome] { aperti.push_back(nome); };
        g.testa = {new QLabel(QString::fromUtf8(nome))};
        colonnaGruppi->addWidget(gruppoDaScegliere(g, Qt::gray));
    }
    l->addWidget(scorrimentoSenzaBarre(dentro));
    auto* dopo = new QPushButton(QStringLiteral("Dopo"));
    l->addWidget(dopo);
    finestra.resize(400, 400);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    auto testa = [&](const char* nome) { return finestra.findChild<QWidget*>(QStringLiteral("testa:") + nome); };

    prima->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    ASSERT_EQ(nomeAFuoco(), "Uno") << "Tab enters the list on its first tick";
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), dopo) << "one Tab leaves the list, past every head";
    QTest::keyClick(fuoco(), Qt::Key_Backtab);
    ASSERT_TRUE(casellaDi(fuoco())) << "Shift+Tab comes back on a tick";
    EXPECT_EQ(nomeAFuoco(), "Tre");
    QTest::keyClick(fuoco(), Qt::Key_Up);
    ASSERT_EQ(nomeAFuoco(), "Due");
    QTest::keyClick(fuoco(), Qt::Key_Right);
    EXPECT_EQ(fuoco(), testa("Due")) << "Right reaches the row's head";
    QTest::keyClick(fuoco(), Qt::Key_Return);
    QTest::keyClick(fuoco(), Qt::Key_Space);
    EXPECT_EQ(aperti, (std::vector<std::string>{"Due", "Due"}));
    QTest::keyClick(fuoco(), Qt::Key_Right);
    EXPECT_EQ(fuoco(), testa("Due")) << "the row ends at its last button";
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), dopo) << "Tab from a row's button leaves the list too";
    testa("Uno")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuoco(), Qt::Key_Left);
    EXPECT_EQ(nomeAFuoco(), "Uno") << "Left goes back to the row's tick";
}

// Return presses the focused button, as Space does, rather than the window's
// button bound to Return; a focused control out of view scrolls into it.
TEST(TastiDaTastiera, InvioPremeIlTastoAFuocoEIlFuocoSiVede) {
    prova::appDiProva();
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    auto* si = new TastoPunti(QStringLiteral("Sì, togli"));
    auto* annulla = new TastoPunti(QStringLiteral("Annulla"));
    l->addWidget(annulla);
    l->addWidget(si);
    auto* dentro = new QWidget;
    auto* colonnaTasti = new QVBoxLayout(dentro);
    std::vector<TastoPunti*> lontani;
    for (int i = 0; i < 30; ++i) colonnaTasti->addWidget(lontani.emplace_back(new TastoPunti(QStringLiteral("Tasto %1").arg(i))));
    auto* area = scorrimentoSenzaBarre(dentro);
    area->setFixedHeight(120);
    l->addWidget(area);
    finestra.resize(400, 300);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    std::vector<QString> premuti;
    for (QAbstractButton* b : finestra.findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::clicked, [&premuti, b] { premuti.push_back(b->text()); });

    annulla->setFocus(Qt::TabFocusReason);
    QTest::keyClick(annulla, Qt::Key_Return);
    QTest::keyClick(annulla, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(premuti, (std::vector<QString>{"Annulla", "Annulla"}));
    QTest::keyClick(&finestra, Qt::Key_Return);
    EXPECT_EQ(premuti.back(), "Sì, togli") << "away from a button, Return is still the window's yes";

    lontani.back()->setFocus(Qt::TabFocusReason);
    const QRect nellaVista(lontani.back()->mapTo(area->viewport(), QPoint(0, 0)), lontani.back()->size());
    EXPECT_TRUE(area->viewport()->rect().contains(nellaVista)) << "the focused button scrolled into view";
}

// A part of the page built anew once the window shows: Tab reaches its
// controls where the page shows them, between what comes before and after.
TEST(TabInOrdine, UnaParteRifattaSiRaggiungeDoveLaPaginaLaMostra) {
    prova::appDiProva();
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    auto* prima = new TastoPunti(QStringLiteral("Prima"));
    auto* scatola = new QWidget;
    auto* ls = new QVBoxLayout(scatola);
    auto* dopo = new TastoPunti(QStringLiteral("Dopo"));
    l->addWidget(prima);
    l->addWidget(scatola);
    l->addWidget(dopo);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    auto* nuovo = new TastoPunti(QStringLiteral("Nuovo"));
    ls->addWidget(nuovo);
    ASSERT_TRUE(prova::aspettaFinche([&] { return nuovo->isVisible(); }));
    prima->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), nuovo) << nomeAFuoco().toStdString();
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), dopo) << nomeAFuoco().toStdString();
    QTest::keyClick(fuoco(), Qt::Key_Backtab);
    EXPECT_EQ(fuoco(), nuovo) << nomeAFuoco().toStdString();
}

// A window with a stand-in for the sidebar («Indice», outside the page)
// beside a page to fill.
struct PaginaConIndice {
    QWidget finestra;
    QPushButton* indice = new QPushButton(QStringLiteral("Indice"));
    QWidget* pagina = new QWidget;
    QVBoxLayout* lp = new QVBoxLayout(pagina);
    PaginaConIndice() {
        auto* l = new QHBoxLayout(&finestra);
        fuoriDallaPagina(indice);
        l->addWidget(indice);
        l->addWidget(pagina, 1);
    }
    QWidget* contenuto = nullptr;
    // The page's content built anew by `riempi`, as a page rebuilds it: the
    // old one out, the new one in its place, the keyboard and the ticks kept.
    void rifai(const std::function<void(QVBoxLayout&)>& riempi) {
        QWidget* vecchio = scartaContenuto(contenuto);
        contenuto = new QWidget;
        riempi(*new QVBoxLayout(contenuto));
        lp->addWidget(contenuto);
        conservaCaselle(vecchio, contenuto);
    }
    // Shown and active: only then the keyboard is the window's.
    bool mostra() {
        finestra.resize(600, 400);
        finestra.show();
        finestra.activateWindow();
        return QTest::qWaitForWindowActive(&finestra, 30000);
    }
};

// The keyboard a page loses (its button disabled or gone, its content built
// anew) goes back to the page, never to what stands outside it (the sidebar):
// to the nearest control while the page stays, to the first choice of what
// replaced it, however late that comes.
TEST(FuocoNellaPagina, IlFuocoCheLaPaginaPerdeTornaAllaPagina) {
    prova::appDiProva();
    PaginaConIndice f;
    QWidget* indice = f.indice;
    QVBoxLayout* lp = f.lp;
    auto* vecchio = new QWidget;
    auto* lv = new QVBoxLayout(vecchio);
    lp->addWidget(vecchio);
    auto* lontano = new TastoPunti(QStringLiteral("Lontano"));
    auto* vicino = new TastoPunti(QStringLiteral("Vicino"));
    auto* controlla = new TastoPunti(QStringLiteral("Controlla"));
    lv->addWidget(lontano);
    lv->addStretch(1);
    auto* riga = new QHBoxLayout;
    riga->addWidget(vicino);
    riga->addWidget(controlla);
    lv->addLayout(riga);
    ASSERT_TRUE(f.mostra());

    // A button that becomes disabled: the nearest control of its page.
    controlla->setFocus(Qt::TabFocusReason);
    QObject::connect(controlla, &QAbstractButton::clicked, [controlla] { controlla->setEnabled(false); });
    QTest::keyClick(controlla, Qt::Key_Space);
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() == vicino; })) << nomeAFuoco().toStdString();

    // The page's content goes, and what replaces it comes later: its first choice takes the keyboard.
    vecchio->hide();
    ASSERT_TRUE(prova::aspettaFinche([&] { return fuoco() != vicino; }));
    prova::smaltisciEventi();
    auto* nuovo = new QWidget;
    auto* ln = new QVBoxLayout(nuovo);
    auto* primo = new TastoPunti(QStringLiteral("‹ Indietro"));
    ln->addWidget(primo);
    auto* scelta = new Pallino;
    scelta->sceglie(QStringLiteral("Primo trovato"), [] {});
    ln->addWidget(scelta);
    lp->addWidget(nuovo);
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() == scelta; })) << nomeAFuoco().toStdString();

    // Nothing left to give it: it waits on nothing, never on the sidebar.
    nuovo->hide();
    prova::smaltisciEventi();
    EXPECT_EQ(fuoco(), nullptr) << nomeAFuoco().toStdString();
    // The person takes it somewhere in between: it stays where the person put it.
    indice->setFocus(Qt::TabFocusReason);
    QTest::keyClick(indice, Qt::Key_Shift);
    auto* altro = new TastoPunti(QStringLiteral("Altro"));
    lp->addWidget(altro);
    EXPECT_TRUE(prova::aspettaFinche([&] { return altro->isVisible(); }));
    prova::smaltisciEventi();
    EXPECT_EQ(fuoco(), indice);
}

// A button hidden under the keyboard (a bar built anew) while its page has
// other controls: the keyboard goes to the nearest of them and passes through
// nothing on the way, as Qt's own chain would through the sidebar.
TEST(FuocoNellaPagina, UnTastoNascostoNonPassaDallIndice) {
    prova::appDiProva();
    PaginaConIndice f;
    auto* arrivo = new TastoPunti(QStringLiteral("Metti in quarantena"));
    auto* indietro = new TastoPunti(QStringLiteral("Indietro"));
    f.lp->addWidget(arrivo);
    f.lp->addWidget(indietro);
    ASSERT_TRUE(f.mostra());
    indietro->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> passaggi;
    const auto segui = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* ora) {
        if (ora) passaggi.push_back(ora);
    });
    indietro->hide();
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() == arrivo; })) << nomeAFuoco().toStdString();
    QObject::disconnect(segui);
    EXPECT_EQ(passaggi, std::vector<QWidget*>{arrivo}) << "the keyboard passed through " << passaggi.size() << " controls";
}

// A task's button that showed its progress while it worked stands again as
// it was once the task ends in failure (a put-back's «Riaccendi»): the
// keyboard that waited on it goes to the words that tell the end, with one
// word for a screen reader, not back to the button in its place.
TEST(FuocoNellaPagina, AllaFineIlTastoRifattoAlSuoPostoCedeAlleParoleDellaFine) {
    prova::appDiProva();
    PaginaConIndice f;
    const auto costruisci = [&](bool lavora) { f.rifai([&](QVBoxLayout& l) {
        auto* riga = new QWidget;
        riga->setObjectName(QStringLiteral("riga"));
        auto* tasto = new TastoPunti(lavora ? QStringLiteral("Riaccendo…") : QStringLiteral("Riaccendi"));
        tasto->setObjectName(QStringLiteral("riaccendi"));
        if (lavora) tasto->setProperty("velto.avanzamento", true);
        (new QVBoxLayout(riga))->addWidget(tasto);
        l.addWidget(riga);
        if (!lavora) {
            auto* parole = new TestoTinto(QStringLiteral("Non si riaccende: Meteo: il file non si scrive"),
                                          carattere(QStringLiteral("Medium"), 13.5), tintaSegnale, true);
            parole->rendiParoleDellaFine();
            l.addWidget(parole);
        }
    }); };
    costruisci(true);
    ASSERT_TRUE(f.mostra());
    f.contenuto->findChild<QWidget*>(QStringLiteral("riaccendi"))->setFocus(Qt::TabFocusReason);
    prova::smaltisciEventi();
    prova::FuochiUditi uditi;
    costruisci(false);
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() && sonoParoleDellaFine(fuoco()); })) << nomeAFuoco().toStdString();
    prova::smaltisciEventi();
    EXPECT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
}

// The keyboard handed to a task's progress (its button gone under a Space)
// is heard there only once it has held it a moment: a task that ends at once
// is heard as its end alone, a card that comes in front as the card alone,
// never first as a word on progress gone by the time a screen reader reads
// it; a task that goes on is heard once, on its progress, where the keyboard is.
TEST(FuocoNellaPagina, LAvanzamentoSiSenteSoloSeTieneLaTastieraUnAttimo) {
    enum class Fase { tasto, lavoro, passo, fine, carta };
    const struct {
        const char* come;
        std::optional<Fase> poi;   // what comes in place of the progress, right after the press
        QString sentito;
    } casi[] = {
        {"the task ends at once", Fase::fine, QStringLiteral("Fatto: svuotata.")},
        {"a card comes in front", Fase::carta, QStringLiteral("Non ora")},
        {"the task goes on", std::nullopt, QStringLiteral("Svuoto: 0 di 2")},
        {"the task goes on to its next step at once", Fase::passo, QStringLiteral("Svuoto: 1 di 2")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        prova::appDiProva();
        PaginaConIndice f;
        QPointer<QWidget> avanzamento;
        std::function<void(Fase)> costruisci = [&](Fase fase) { f.rifai([&](QVBoxLayout& l) {
            const QFont font = carattere(QStringLiteral("Medium"), 13.5);
            if (fase == Fase::tasto) {
                auto* svuota = new TastoPunti(QStringLiteral("Svuota"));
                QObject::connect(svuota, &QAbstractButton::clicked, l.parentWidget(), [&] { costruisci(Fase::lavoro); });
                l.addWidget(svuota);
            } else if (fase == Fase::lavoro || fase == Fase::passo) {
                auto* t = new TestoTinto(fase == Fase::lavoro ? QStringLiteral("Svuoto: 0 di 2") : QStringLiteral("Svuoto: 1 di 2"),
                                         font, tintaInchiostro);
                t->rendiRaggiungibile();
                if (fase == Fase::lavoro) avanzamento = t;
                l.addWidget(t);
            } else if (fase == Fase::fine) {
                auto* t = new TestoTinto(QStringLiteral("Fatto: svuotata."), font, tintaInchiostro);
                t->rendiParoleDellaFine();
                l.addWidget(t);
            } else {
                l.addWidget(new QPushButton(QStringLiteral("Non ora")));
            }
            l.addWidget(new QPushButton(QStringLiteral("Altro")));
        }); };
        costruisci(Fase::tasto);
        ASSERT_TRUE(f.mostra());
        f.contenuto->findChild<TastoPunti*>()->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        prova::FuochiUditi uditi;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(avanzamento && avanzamento->hasFocus()) << "the keyboard waits on the progress";
        if (c.poi) costruisci(*c.poi);
        if (c.poi && *c.poi != Fase::passo) {
            // Gone, the progress can say nothing more.
            EXPECT_TRUE(prova::aspettaFinche([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return avanzamento.isNull();
            }));
        } else {
            EXPECT_TRUE(prova::aspettaFinche([&] { return !uditi.uditi().empty(); }));
        }
        prova::smaltisciEventi();
        ASSERT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
        EXPECT_EQ(uditi.uditi().front().nome, c.sentito) << uditi.elenco();
        EXPECT_EQ(uditi.lasciatoAltrove(), "");
    }
}

// A task's progress built again at its next step with new words («2 di 3»)
// stays the object the keyboard and a screen reader are on: it says its new
// words as a new name, with no word that the keyboard moved.
TEST(FuocoNellaPagina, IlPassoDopoDiUnCompitoCambiaLeParoleSulPosto) {
    prova::appDiProva();
    PaginaConIndice f;
    const auto costruisci = [&](int fatti) { f.rifai([&](QVBoxLayout& l) {
        auto* t = new TestoTinto(QStringLiteral("Tolgo, una voce alla volta: %1 di 3").arg(fatti),
                                 carattere(QStringLiteral("Bold"), 17), tintaInchiostro);
        t->rendiRaggiungibile();
        t->setObjectName(QStringLiteral("lavoro"));
        l.addWidget(t);
        l.addWidget(new QPushButton(QStringLiteral("Ferma")));
    }); };
    costruisci(1);
    ASSERT_TRUE(f.mostra());
    QPointer<QWidget> lavoro = f.contenuto->findChild<QWidget*>(QStringLiteral("lavoro"));
    lavoro->setFocus(Qt::TabFocusReason);
    prova::smaltisciEventi();
    prova::FuochiUditi uditi;
    costruisci(2);
    prova::smaltisciEventi();
    EXPECT_TRUE(uditi.uditi().empty()) << uditi.elenco();
    ASSERT_FALSE(lavoro.isNull()) << "the progress a screen reader was on is gone";
    EXPECT_EQ(QApplication::focusWidget(), lavoro.data());
    EXPECT_EQ(static_cast<QLabel*>(lavoro.data())->text(), QStringLiteral("Tolgo, una voce alla volta: 2 di 3"));
    EXPECT_EQ(f.contenuto->findChildren<TestoTinto*>().size(), 1);
}

// A button whose press first reads the page again («Togli», which reads
// before it asks) stands again in the rebuilt page turned off: the keyboard
// waits for it on the reading's progress the page shows, and a screen reader
// hears nothing of that wait, nor a word of the list beside it. Then it goes
// to the button turned on again, or to what the next step shows in its place;
// a reading that ends with the button still off lets it go to the nearest control.
TEST(FuocoNellaPagina, IlTastoSpentoDallaSuaPressioneTieneLaTastiera) {
    enum class Poi { riacceso, passoDopo, restaSpento };
    const struct {
        const char* come;
        Poi poi;
        QString sentito;
    } casi[] = {
        {"turned on again", Poi::riacceso, QStringLiteral("Togli 3 MB")},
        {"the next step in its place", Poi::passoDopo, QStringLiteral("Indietro")},
        {"left off", Poi::restaSpento, QStringLiteral("Cache di Firefox")},
    };
    prova::appDiProva();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        PaginaConIndice f;
        const auto costruisci = [&](bool acceso, bool conferma, bool legge) { f.rifai([&](QVBoxLayout& l) {
            if (conferma) {
                auto* indietro = new TastoPunti(QStringLiteral("Indietro"));
                viaDiRitorno(indietro);
                l.addWidget(indietro);
                l.addWidget(new TastoPunti(QStringLiteral("Sì, togli per sempre")));
                return;
            }
            if (legge) {
                auto* lettura = new TestoTinto(QStringLiteral("Guardo…"), carattere(QStringLiteral("Semi"), 12.5), tintaSegnale);
                lettura->rendiRaggiungibile();
                l.addWidget(lettura);
            }
            auto* scelta = new Pallino;
            scelta->sceglie(QStringLiteral("Cache di Firefox"), [] {});
            l.addWidget(scelta);
            auto* togli = new TastoPunti(QStringLiteral("Togli 3 MB"));
            togli->setObjectName(QStringLiteral("togli"));
            togli->setEnabled(acceso);
            l.addWidget(togli);
        }); };
        costruisci(true, false, false);
        ASSERT_TRUE(f.mostra());
        f.contenuto->findChild<QWidget*>(QStringLiteral("togli"))->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        prova::FuochiUditi uditi;
        costruisci(false, false, true);   // the press: its reading turns it off
        prova::smaltisciEventi();
        const auto inAttesa = [] {
            const auto* attesa = qobject_cast<QLabel*>(fuoco());
            return attesa && attesa->text() == QStringLiteral("Guardo…");
        };
        EXPECT_TRUE(prova::aspettaFinche(inAttesa)) << "the keyboard waits on "
                                                    << (fuoco() ? fuoco()->metaObject()->className() : "nothing");
        EXPECT_TRUE(uditi.uditi().empty()) << uditi.elenco();
        costruisci(c.poi == Poi::riacceso, c.poi == Poi::passoDopo, false);
        EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() && fuoco()->accessibleName() == c.sentito; }))
            << nomeAFuoco().toStdString();
        prova::smaltisciEventi();
        ASSERT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
        EXPECT_EQ(uditi.uditi().front().nome, c.sentito);
        EXPECT_EQ(uditi.lasciatoAltrove(), "");
    }
}

// A question taken back by its way back, the step it asked from built anew:
// the keyboard is on the button that asked, heard once, never on the step's
// own namesake of the way back («Indietro» on both).
TEST(FuocoNellaPagina, LaDomandaRipresaRidaLaTastieraAlTastoCheLHaChiesta) {
    prova::appDiProva();
    PaginaConIndice f;
    const auto passo = [&] { f.rifai([](QVBoxLayout& l) {
        l.addWidget(new TastoPunti(QStringLiteral("Indietro")));
        l.addWidget(new TastoPunti(QStringLiteral("Disinstalla")));
    }); };
    const auto domanda = [&] { f.rifai([](QVBoxLayout& l) {
        auto* parole = new QLabel(QStringLiteral("Pittore va nel Cestino."));
        domandaDellaConferma(parole);
        l.addWidget(parole);
        auto* indietro = new TastoPunti(QStringLiteral("Indietro"));
        viaDiRitorno(indietro);
        l.addWidget(indietro);
        l.addWidget(new TastoPunti(QStringLiteral("Sì, togli")));
    }); };
    passo();
    ASSERT_TRUE(f.mostra());
    QWidget* chiede = f.contenuto->findChildren<QAbstractButton*>().back();
    chiede->setFocus(Qt::TabFocusReason);
    prova::smaltisciEventi();
    domanda();
    ASSERT_TRUE(prova::aspettaFinche([] { return fuoco() && fuoco()->accessibleName() == QStringLiteral("Indietro"); }))
        << nomeAFuoco().toStdString();
    prova::FuochiUditi uditi;
    passo();   // the way back pressed
    EXPECT_TRUE(prova::aspettaFinche([] { return fuoco() && fuoco()->accessibleName() == QStringLiteral("Disinstalla"); }))
        << nomeAFuoco().toStdString();
    prova::smaltisciEventi();
    ASSERT_EQ(uditi.uditi().size(), 1u) << uditi.elenco();
    EXPECT_EQ(uditi.uditi().front().nome, QStringLiteral("Disinstalla"));
}

// A page read again while the keyboard is on its «Fatto» builds the same
// button anew: the one a screen reader is on stays, with no word, and from
// then on is pressed for its copy and shows what the page sets on the copy.
TEST(FuocoNellaPagina, IlTastoRifattoUgualeRestaLoStessoOggetto) {
    prova::appDiProva();
    PaginaConIndice f;
    std::vector<int> premuti;
    QPointer<TastoPunti> ultimo;
    const auto costruisci = [&](int giro) { f.rifai([&](QVBoxLayout& l) {
        auto* fatto = new TastoPunti(QStringLiteral("Fatto"));
        QObject::connect(fatto, &QAbstractButton::clicked, [&premuti, giro] { premuti.push_back(giro); });
        ultimo = fatto;
        l.addWidget(fatto);
    }); };
    costruisci(1);
    ASSERT_TRUE(f.mostra());
    QPointer<QWidget> fatto = ultimo.data();
    fatto->setFocus(Qt::TabFocusReason);
    prova::smaltisciEventi();
    prova::FuochiUditi uditi;
    costruisci(2);
    prova::smaltisciEventi();
    EXPECT_TRUE(uditi.uditi().empty()) << uditi.elenco();
    ASSERT_FALSE(fatto.isNull()) << "the button a screen reader was on is gone";
    EXPECT_EQ(QApplication::focusWidget(), fatto.data());
    EXPECT_TRUE(uditi.lasciatoAltrove().empty()) << uditi.lasciatoAltrove();
    QTest::keyClick(fatto, Qt::Key_Space);
    EXPECT_EQ(premuti, std::vector<int>{2}) << "a press runs the action of the page as built now, once";
    ultimo->setEnabled(false);
    EXPECT_FALSE(fatto->isEnabled());
    ultimo->impostaTitolo(QStringLiteral("Chiudi"));
    EXPECT_EQ(static_cast<QAbstractButton*>(fatto.data())->text(), QStringLiteral("Chiudi"));
    // Read again and again under the keyboard: only the newest copy is kept.
    ultimo->impostaTitolo(QStringLiteral("Fatto"));
    ultimo->setEnabled(true);
    ASSERT_TRUE(prova::aspettaFinche([&] { return QApplication::focusWidget() == fatto.data(); }));
    QPointer<TastoPunti> secondo = ultimo;
    costruisci(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prova::smaltisciEventi();
    EXPECT_TRUE(secondo.isNull()) << "an earlier copy is kept for nothing";
    QTest::keyClick(fatto, Qt::Key_Space);
    EXPECT_EQ(premuti, (std::vector<int>{2, 3}));
}

TEST(SchedeDaTastiera, TabArrivaAllaFilaELeFrecceScelgonoLaScheda) {
    prova::appDiProva();
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    auto* prima = new QPushButton(QStringLiteral("Prima"));
    auto* schede = new SceltaSchede({{1, QStringLiteral("Una")}, {2, QStringLiteral("Due")}, {3, QStringLiteral("Tre")}}, 1);
    l->addWidget(prima);
    l->addWidget(schede);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    std::vector<int> scelte;
    QObject::connect(schede, &SceltaSchede::sceltaCambiata, [&](int v) { scelte.push_back(v); });
    prima->setFocus(Qt::TabFocusReason);
    const QImage senza = schede->grab().toImage();
    QTest::keyClick(prima, Qt::Key_Tab);
    ASSERT_EQ(fuoco(), schede) << "Tab reaches the row of tabs";
    EXPECT_NE(schede->grab().toImage(), senza) << "the tab row shows it has the keyboard";
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(schede, k);
    EXPECT_EQ(scelte, (std::vector<int>{2, 3, 2, 1, 3}));
    EXPECT_EQ(schede->scelta(), 3);
}

}  // namespace
}  // namespace velto
