#pragma once
// The footer row of the menu-bar panel: the appearance toggle, "Apri Velto"
// and the quit button, 20 points apart.
#include <QWidget>

#include <functional>

#include "interfaccia/Puntini/TastiTondi.h"

namespace velto {

class FondoPannello final : public QWidget {
    Q_OBJECT
public:
    FondoPannello(std::function<void()> apriVelto, IconaEsci iconaEsci, bool esciAcceso, QWidget* genitore = nullptr);
};

}  // namespace velto
