// The result rows, drawn in one view, as a screen reader meets them: each row
// a text of its own with its label and value, where the row is drawn, and the
// tree follows the rows when they change.
#include <gtest/gtest.h>

#include <QAccessible>

#include "interfaccia/AccessibiliDiProva.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/PagineAPassi/ElencoRighe.h"

namespace velto {
namespace {

using Livello = RigaRisultato::Livello;

TEST(ElencoRighe, OgniRigaSiLeggeConEtichettaEValore) {
    prova::appDiProva();
    ElencoRighe elenco;
    elenco.impostaRighe({RigaRisultato::nuova("Temperatura", "52 °C", Livello::bene),
                         RigaRisultato::nuova("Memoria usata", "6,2 GB di 16", Livello::attenzione),
                         RigaRisultato::nuova("Disco", "", Livello::info)});
    elenco.resize(480, elenco.sizeHint().height());
    elenco.show();
    const QString letti[] = {QString::fromUtf8("Temperatura: 52 °C"), QStringLiteral("Memoria usata: 6,2 GB di 16"),
                             QStringLiteral("Disco")};
    QRect sopra;
    for (const QString& letto : letti) {
        QAccessibleInterface* riga = prova::accessibile(&elenco, letto, QAccessible::StaticText);
        ASSERT_NE(riga, nullptr) << letto.toStdString() << " among: " << prova::nomiAccessibili(&elenco);
        const QRect r = riga->rect();
        EXPECT_FALSE(r.isEmpty()) << letto.toStdString();
        EXPECT_TRUE(QRect(elenco.mapToGlobal(QPoint(0, 0)), elenco.size()).contains(r)) << letto.toStdString();
        EXPECT_GT(r.top(), sopra.top() - (sopra.isNull() ? 1 : 0)) << "rows read top to bottom";
        sopra = r;
    }
    elenco.impostaRighe({RigaRisultato::nuova("Temperatura", "61 °C", Livello::attenzione)});
    EXPECT_NE(prova::accessibile(&elenco, QString::fromUtf8("Temperatura: 61 °C"), QAccessible::StaticText), nullptr);
    EXPECT_EQ(prova::accessibile(&elenco, QStringLiteral("Disco"), QAccessible::StaticText), nullptr)
        << "a row gone is gone from the tree";
}

}  // namespace
}  // namespace velto
