/*
 * Gives a content widget a height that follows its width, by handing both functions to a layout
 * that holds it.
 */
#include "interfaccia/Puntini/AltezzaDaLarghezza.h"

#include "interfaccia/Puntini/Disposizioni.h"

namespace velto {

AltezzaDaLarghezza::AltezzaDaLarghezza(std::function<double(double)> altezza, std::function<double()> ideale,
                                       QWidget* contenuto, QWidget* genitore)
    : QWidget(genitore), contenuto_(contenuto) {
    auto* d = new DisposizioneAltezza(std::move(altezza), std::move(ideale), this);
    d->addWidget(contenuto_);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Set before setSizePolicy, which copies the policy.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

}  // namespace velto
