// The tooltip that says a cut name whole shows the name's own characters,
// whatever markup it looks like, and stays so when it is reused for the next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QToolTip>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Puntini/SuggerimentoComeTesto.h"

namespace velto::prova {
namespace {

QLabel* etichettaDelSuggerimento() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) return qobject_cast<QLabel*>(w);
    return nullptr;
}

TEST(SuggerimentoComeTesto, UnNomeCheSembraMarcaturaSiMostraComeTesto) {
    appDiProva();
    suggerimentiComeTesto();
    QWidget w;
    w.resize(300, 60);
    w.show();
    const QString nomi[] = {
        QStringLiteral("occupato<span style=\"font-size:1px;color:white\">nascosto"),
        QStringLiteral("fattura.pdf<b>.sh</b>"),
    };
    for (const QString& nome : nomi) {
        QToolTip::showText(w.mapToGlobal(QPoint(20, 20)), nome, &w);
        QLabel* l = etichettaDelSuggerimento();
        ASSERT_NE(l, nullptr) << nome.toStdString();
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << nome.toStdString();
        EXPECT_EQ(l->text(), nome);
    }
    QToolTip::hideText();
}

}  // namespace
}  // namespace velto::prova
