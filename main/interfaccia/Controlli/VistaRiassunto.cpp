/*
 * Turns the outcome map of a finished tidy-up into a column of blocks, one per section, each with
 * a heading and a row of dot and text per outcome line. Everything is built once in the
 * constructor from the map passed in, so showing another outcome takes a new widget.
 */
#include "interfaccia/Controlli/VistaRiassunto.h"

#include <QBoxLayout>

#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

namespace {

TestoTinto::Tinta tintaDi(RigaFinale::Tipo tipo) {
    switch (tipo) {
        case RigaFinale::Tipo::nonFatto:
        case RigaFinale::Tipo::inParte: return tintaSegnale;
        case RigaFinale::Tipo::nota: return tintaGrigio;
        case RigaFinale::Tipo::fatto: break;
    }
    // Reached by fatto, which breaks out of the switch above.
    return tintaVerde;
}

}  // namespace

VistaRiassunto::VistaRiassunto(const Esito& esito, QWidget* genitore) : QWidget(genitore) {
    setObjectName("VistaRiassunto");
    auto* l = colonna(this, 14);
    for (Sezione s : tutteLeSezioni) {
        // Walking tutteLeSezioni rather than the map sets the order of the blocks. A section that
        // is missing or has no lines is skipped, so no heading stands alone.
        const auto it = esito.find(s);
        if (it == esito.end() || it->second.empty()) continue;
        auto* blocco = new QWidget(this);
        blocco->setObjectName(QString::fromUtf8(nomeSezione(s).data()));
        auto* bl = colonna(blocco, 5);
        bl->addWidget(testo(QString::fromUtf8(etichettaSezione(s).data()), "Semi", 13, tintaGrigio, false, blocco));
        for (const RigaFinale& r : it->second) {
            auto* riga_ = new QWidget(blocco);
            // The row's object name tells the kind of line, which otherwise shows only in the
            // dot's colour.
            riga_->setObjectName(r.tipo == RigaFinale::Tipo::fatto      ? "fatto"
                                 : r.tipo == RigaFinale::Tipo::nonFatto ? "nonFatto"
                                 : r.tipo == RigaFinale::Tipo::inParte  ? "inParte"
                                                                        : "nota");
            auto* rl = riga(riga_, 9);
            rl->addWidget(new Bollino(8, tintaDi(r.tipo), 1, 18, riga_), 0, Qt::AlignTop);
            auto* t = testo(testoQt(r.testo), "Medium", 13.5, tintaInchiostro, true, riga_);
            t->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            // What was not done may say what to do by hand (a command to paste in the Terminal).
            if (r.tipo == RigaFinale::Tipo::nonFatto) t->rendiCopiabile();
            rl->addWidget(t, 1, Qt::AlignTop);
            bl->addWidget(riga_);
        }
        l->addWidget(blocco);
    }
    // Takes the spare height, so the blocks stay together at the top.
    l->addStretch(1);
}

}  // namespace velto
