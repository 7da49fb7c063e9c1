// The keyboard audit's ring rule on a window of its own: a control whose words
// reach its edge, one whose ring its parent cuts, one that draws no ring and
// one drawn as the kit asks, side by side; only the first three are faults.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/FermateTab.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/StileTasto.h"

namespace velto::prova {
namespace {

// Words drawn `rientro` in from its edge, under the ring when `anello`.
class Scritta final : public QWidget {
public:
    Scritta(const QString& nome, int rientro, bool anello, QWidget* genitore)
        : QWidget(genitore), rientro_(rientro), anello_(anello) {
        prendeFuocoDaTastiera(this);
        setAccessibleName(nome);
        setFixedSize(160, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(carattere(QStringLiteral("Medium"), 13));
        p.drawText(rect().adjusted(rientro_, 0, -rientro_, 0), Qt::AlignLeft | Qt::AlignVCenter, accessibleName());
        if (anello_) disegnaFuocoSeCe(p, this, 8);
    }

private:
    int rientro_;
    bool anello_;
};

TEST(AnelloFuoco, LAuditTrovaLAnelloSulleParoleTagliatoOAssente) {
    appDiProva();
    QWidget finestra;
    auto* l = new QVBoxLayout(&finestra);
    new Scritta(QStringLiteral("Sul bordo"), 0, true, &finestra);
    // The stretch of the parent that shows it is narrower than the control.
    auto* stretto = new QWidget(&finestra);
    stretto->setFixedSize(120, 32);
    new Scritta(QStringLiteral("Tagliata"), rientroDallAnello, true, stretto);
    new Scritta(QStringLiteral("Senza anello"), rientroDallAnello, false, &finestra);
    new Scritta(QStringLiteral("Giusta"), rientroDallAnello, true, &finestra);
    for (QWidget* w : finestra.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) l->addWidget(w);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));

    const struct {
        std::string controllo, cosa;   // the fault the ring rule names, none for a control drawn right
    } casi[] = {
        {"Sul bordo", "crosses the words «Sul bordo"},
        {"Tagliata", "is cut by the views around it"},
        {"Senza anello", "shows no ring"},
        {"Giusta", ""},
    };
    const std::vector<DifettoTab> difetti = difettiDelleFermate(finestra);
    for (const auto& c : casi) {
        std::vector<std::string> trovati;
        for (const DifettoTab& d : difetti)
            if (d.regola == "anello" && d.controllo == c.controllo) trovati.push_back(d.cosa);
        if (c.cosa.empty()) {
            EXPECT_TRUE(trovati.empty()) << c.controllo << ": " << (trovati.empty() ? "" : trovati.front());
        } else {
            ASSERT_EQ(trovati.size(), 1u) << c.controllo;
            EXPECT_NE(trovati.front().find(c.cosa), std::string::npos) << c.controllo << ": " << trovati.front();
        }
    }
}

}  // namespace
}  // namespace velto::prova
