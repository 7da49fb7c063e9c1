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

#include <set>
#include <string>
#include <vector>

#include "interfaccia/AccessibiliDiProva.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/CasellaElenco.h"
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
    QTest::keyClick(fuoco(), Qt::Key_Space);
    EXPECT_EQ(scelte, std::set<int>{1});
    QAccessibleInterface* casella = QAccessible::queryAccessibleInterface(fuoco());
    EXPECT_TRUE(casella->state().checked);
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_EQ(fuoco(), dopo) << "Tab leaves the rows at once";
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
