// The step before a still picture: fades ended, lists grown to their rows,
// faded views still clipping what lies below.
#include "Prove/FotoFerma.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "AppProve.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"

namespace velto::Prove {
namespace {

QWidget* alto(int altezza) {
    auto* w = new QWidget;
    w->setMinimumHeight(altezza);
    return w;
}

// Runs the loop until `fatto` holds, for as long as a loaded machine may need; says whether it held.
template <class Condizione>
bool finche(Condizione fatto) {
    QElapsedTimer t;
    t.start();
    while (!fatto() && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return fatto();
}

TEST(FotoFerma, ElenchiInteriSfumatureVieAnimazioniAllaFine) {
    prova::appProve();
    QWidget pagina;
    auto* l = new QVBoxLayout(&pagina);
    auto* sfumata = new ScorreConSfumatura(alto(1000));
    l->addWidget(sfumata, 1);
    auto* elenco = new QScrollArea;
    elenco->setWidgetResizable(true);
    elenco->setWidget(alto(600));
    elenco->setMaximumHeight(100);   // as a list on a sheet of its own
    l->addWidget(elenco, 1);
    auto* anima = new QVariantAnimation(&pagina);
    anima->setStartValue(0.0);
    anima->setEndValue(1.0);
    anima->setDuration(60'000);
    pagina.resize(300, 400);
    pagina.show();
    anima->start();
    ASSERT_TRUE(finche([&] { return sfumata->area()->viewport()->graphicsEffect() != nullptr; }))
        << "more waits below: the edge fades";

    fermaPerLaFoto(pagina);
    EXPECT_EQ(anima->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(anima->currentValue().toDouble(), 1.0);
    EXPECT_EQ(sfumata->area()->viewport()->graphicsEffect(), nullptr);
    EXPECT_GE(elenco->height(), 600) << "every row of the list in the picture";
    EXPECT_LT(sfumata->area()->height(), 1000) << "a faded view clips its content instead";

    fermaPerLaFoto(pagina);   // twice is the same as once
    EXPECT_GE(elenco->height(), 600);
}

}  // namespace
}  // namespace velto::Prove
