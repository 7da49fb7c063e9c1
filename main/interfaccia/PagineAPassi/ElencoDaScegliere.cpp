/*
 * Builds the groups and rows of a choosable list from the state handed in, keeping none of its
 * own. Clicks only run the caller's functions, so dots, arrow and rows change when the caller
 * builds the list again. The head is split into two click areas, one for choosing the group and
 * one for opening it, and the rows are requested only for an open group.
 */
#include "interfaccia/PagineAPassi/ElencoDaScegliere.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/TestoQt.h"

namespace velto {
namespace {

QString q(const std::string& s) { return testoQt(s); }

// How far the rows stand in from the group's dot.
constexpr int rientroRighe = 30;
constexpr double opacitaBloccato = 0.65;

}  // namespace

QWidget* gruppoDaScegliere(const GruppoDaScegliere& g, const QColor& grigio) {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(0, &l);
    w->setObjectName(q("gruppo:" + g.nome));
    l->setContentsMargins(8, 6, 8, 6);
    auto* riga = new QWidget;
    auto* lr = linea(riga, 6);
    auto* punto = new Cliccabile(g.invertiGruppo);
    punto->setObjectName(q("pallino:" + g.nome));
    punto->setFixedSize(static_cast<int>(latoAreaPallino), static_cast<int>(latoAreaPallino));
    Pallino* spunta = pallino(g.stato);
    spunta->setParent(punto);
    // The dot passes its own activation to the cell around it, so both routes end in
    // invertiGruppo.
    spunta->sceglie(nomeDistintoQt(g.nome), [punto] { punto->premi(); });   // as the head names the group
    punto->setProperty("stato", static_cast<int>(g.stato));
    // Only the dot is disabled: the head stays active, so a blocked group can still be opened and
    // read.
    if (g.bloccato) {
        punto->setEnabled(false);
        attenua(punto, opacitaBloccato);
    }
    lr->addWidget(punto);
    auto* testa = new Cliccabile(g.invertiTendina);
    testa->setObjectName(q("testa:" + g.nome));
    // The flag is copied because g is only borrowed and may be gone when this is asked later.
    segnaEspandibile(testa, [aperto = g.aperto] { return aperto; });
    auto* lt = linea(testa, 8);
    for (QLabel* t : g.testa) lt->addWidget(t, 0, Qt::AlignVCenter);
    lt->addStretch(1);
    lt->addSpacing(8);
    if (g.riassunto) lt->addWidget(g.riassunto, 0, Qt::AlignVCenter);
    lt->addWidget(testoPagina(g.aperto ? QStringLiteral("⌄") : QStringLiteral("›"), QStringLiteral("Semi"), 11, grigio,
                              false),
                  0, g.allineaFreccia);
    lr->addWidget(testa, 1);
    l->addWidget(riga);
    if (g.avviso) l->addWidget(g.avviso);
    if (g.aperto && g.righe) {
        QVBoxLayout* lv = nullptr;
        QWidget* righe = colonna(2, &lv);
        lv->setContentsMargins(rientroRighe, 0, 0, 0);
        g.righe(*lv);
        l->addWidget(righe);
    }
    return w;
}

// Zero is tested first, so a group without rows (0 of 0) shows empty rather than full. 2 of 5
// gives the half dot, 5 of 5 the full one.
Pallino::Stato statoDelGruppo(std::size_t scelte, std::size_t quante) {
    if (scelte == 0) return Pallino::Stato::vuoto;
    return scelte == quante ? Pallino::Stato::pieno : Pallino::Stato::mezzo;
}

QWidget* rigaDaScegliere(const std::string& nome, const QString& cosa, bool scelta, std::function<void()> inverti,
                         QWidget* testi, QWidget* valore) {
    auto* w = new Cliccabile(std::move(inverti));
    w->setObjectName(q(nome));
    auto* l = linea(w, 8);
    Pallino* spunta = pallino(scelta ? Pallino::Stato::pieno : Pallino::Stato::vuoto);
    spunta->sceglie(cosa, [w] { w->premi(); });
    // Top alignment keeps the dot and the value at the first line when the texts take several.
    l->addWidget(spunta, 0, Qt::AlignTop);
    l->addWidget(testi, 1);
    l->addSpacing(8);
    l->addWidget(valore, 0, Qt::AlignTop);
    return w;
}

}  // namespace velto
