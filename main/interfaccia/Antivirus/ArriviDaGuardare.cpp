#include "interfaccia/Antivirus/ArriviDaGuardare.h"

#include <QVBoxLayout>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/CaselleConservate.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"

namespace velto {

ArriviDaGuardare::ArriviDaGuardare(Controlli& c, StatoAntivirusOsservato& antivirus, SentinellaOsservata& sentinella,
                                   QWidget* genitore)
    : QWidget(genitore), c_(c), antivirus_(antivirus), sentinella_(sentinella) {
    setObjectName(QStringLiteral("arriviDaGuardare"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    connect(&sentinella_, &SentinellaOsservata::cambiato, this, [this] { aggiorna(); });
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    aggiorna();
}

void ArriviDaGuardare::aggiorna() {
    Sentinella& s = sentinella_.motore();
    // While a check runs the antivirus cannot open: no button is offered that a press would leave silent.
    const std::size_t n =
        c_.motore().giro().antivirusApribile() ? arriviDellaPagina(s.arrivi(), s.daGuardare()).daGuardare.size() : 0;
    if (contati_ == n) return;
    contati_ = n;
    QWidget* vecchio = scartaContenuto(dentro_);
    // Shown with its page: only a widget already in one is shown here, never one still without a parent.
    if (n == 0 || parentWidget()) setVisible(n > 0);
    if (n == 0) return;
    auto* apri = new TastoDiscreto(testoQt(tastoArriviDaGuardare(n)));
    apri->setObjectName(QStringLiteral("Arrivati e da guardare"));
    connect(apri, &QAbstractButton::clicked, this, [this] { apriAntivirusDaAvviso(c_.motore(), antivirus_.motore()); });
    dentro_ = apri;
    layout()->addWidget(apri);
    // Added to a widget already on screen, a child shows only when told.
    apri->show();
    conservaCaselle(vecchio, apri);
}

}  // namespace velto
