/*
 * Works out which steps of a job fit on screen and draws them one per row. The window comes first,
 * from the states alone, in a function that touches no widget; the constructor then walks that
 * range and adds a summary line at either end where steps were left out. The rows are a snapshot
 * of the vector passed in, and nothing here refreshes them.
 */
#include "interfaccia/Spazio/ElencoPassi.h"

#include <QBoxLayout>

#include "interfaccia/Spazio/PezziSpazio.h"

namespace velto {

FinestraPassi finestraPassi(const std::vector<PassoVelto>& passi, std::size_t massimo) {
    const std::size_t n = passi.size();
    // Past this line n is greater than massimo, so neither n - 1 nor n - massimo can wrap below
    // zero. A maximum of 0 means no limit.
    if (n <= massimo || massimo == 0) return {0, n, 0, 0};
    // The line in progress, else the first waiting one, else the end.
    std::size_t fuoco = n - 1;
    for (std::size_t i = 0; i < n; ++i)
        if (passi[i].stato == PassoVelto::Stato::inCorso || passi[i].stato == PassoVelto::Stato::attesa) {
            fuoco = i;
            break;
        }
    // With 20 steps and room for 14, a focus at index 10 starts the window at 3, leaving 3 before
    // and 3 after. At index 18 the start of 11 is held back to 6, so the window still fills its 14
    // rows.
    const std::size_t meta = massimo / 2;
    std::size_t inizio = fuoco > meta ? fuoco - meta : 0;
    inizio = std::min(inizio, n - massimo);
    return {inizio, massimo, inizio, n - inizio - massimo};
}

namespace {

TestoTinto::Tinta tintaDi(PassoVelto::Stato s) {
    switch (s) {
        case PassoVelto::Stato::fatto: return tintaVerde;
        case PassoVelto::Stato::saltato: return tintaSegnale;
        case PassoVelto::Stato::inCorso: return tintaInchiostro;
        case PassoVelto::Stato::attesa: break;
    }
    return [](const Inchiostri& k) { return k.vuoto; };
}

}  // namespace

ElencoPassi::ElencoPassi(const std::vector<PassoVelto>& passi, std::size_t massimo, QWidget* genitore)
    : QWidget(genitore) {
    setObjectName("ElencoPassi");
    auto* l = colonna(this, 0);
    const FinestraPassi f = finestraPassi(passi, massimo);
    // The window never starts after the focus, so the steps counted here are done or skipped, none
    // of them waiting or running.
    if (f.prima > 0)
        l->addWidget(testo(QString::number(f.prima) + " passi già fatti", "Medium", 12, tintaGrigio, false, this));
    for (std::size_t i = f.inizio; i < f.inizio + f.quanti; ++i) {
        const PassoVelto& p = passi[i];
        auto* r = new QWidget(this);
        r->setObjectName(QString::fromStdString("passo:" + p.id));
        auto* rl = riga(r, 10);
        rl->setContentsMargins(0, 4, 0, 4);
        rl->addWidget(new Bollino(p.stato == PassoVelto::Stato::inCorso ? 10 : 8, tintaDi(p.stato), 1, 16, r));
        rl->addWidget(testoUnaRiga(QString::fromStdString(p.titolo), p.stato == PassoVelto::Stato::inCorso ? "Semi" : "Medium",
                                   13, tintaInchiostro),
                      1);
        // The reason takes the place of the value only when there is one: a step skipped without a
        // note falls back to its value in grey.
        const bool saltato = p.stato == PassoVelto::Stato::saltato && !p.nota.empty();
        rl->addWidget(testoUnaRiga(QString::fromStdString(saltato ? p.nota : p.valore), "Semi", 12.5,
                                   saltato ? tintaSegnale : tintaGrigio),
                      0);
        l->addWidget(r);
    }
    if (f.dopo > 0)
        l->addWidget(testo("e altri " + QString::number(f.dopo) + " dopo", "Medium", 12, tintaGrigio, false, this));
}

}  // namespace velto
