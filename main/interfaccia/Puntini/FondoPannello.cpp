/*
 * Lays out three controls in a row, where only the middle button stretches to fill the width, and
 * forwards its click to the callback given at construction.
 */
#include "interfaccia/Puntini/FondoPannello.h"

#include <QHBoxLayout>

namespace velto {

FondoPannello::FondoPannello(std::function<void()> apriVelto, IconaEsci iconaEsci, bool esciAcceso, QWidget* genitore)
    : QWidget(genitore) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(12, 20, 12, 12);
    l->setSpacing(20);
    l->addWidget(new TastoAspetto(this), 0, Qt::AlignVCenter);
    auto* apri = new TastoPunti(QStringLiteral("Apri Velto"), OpzioniTastoPunti{.pieno = true, .colore = {},
                                .coloreSopra = {}, .tintaSoloSopra = false, .lavora = false, .compatto = false}, this);
    connect(apri, &QAbstractButton::clicked, this, [apriVelto] {
        // Calling an empty std::function throws, so without a callback the click does nothing.
        if (apriVelto) apriVelto();
    });
    l->addWidget(apri, 1, Qt::AlignVCenter);
    l->addWidget(new TastoEsci(iconaEsci, esciAcceso, this), 0, Qt::AlignVCenter);
}

}  // namespace velto
