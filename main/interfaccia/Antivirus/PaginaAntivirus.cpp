/*
 * Stacks the antivirus view over its row of buttons, handing both the same Controlli and the same
 * observed state, so the page itself passes nothing between them; SentinellaOsservata goes to the
 * view alone.
 */
#include "interfaccia/Antivirus/PaginaAntivirus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Antivirus/TastiAntivirus.h"
#include "interfaccia/Antivirus/VistaAntivirus.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"

namespace velto {

PaginaAntivirus::PaginaAntivirus(Controlli& c, StatoAntivirusOsservato& s, SentinellaOsservata& sentinella,
                                 QWidget* genitore)
    : QWidget(genitore) {
    setObjectName("sicurezza");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    vista_ = new VistaAntivirus(c, s, sentinella, this);
    // The stretch of 1 gives the view the spare height, which keeps the buttons at the bottom.
    l->addWidget(vista_, 1);
    auto* fondo = new QHBoxLayout;
    fondo->addStretch(1);
    tasti_ = new TastiAntivirus(c, s, this);
    fondo->addWidget(tasti_);
    l->addLayout(fondo);
}

}  // namespace velto
