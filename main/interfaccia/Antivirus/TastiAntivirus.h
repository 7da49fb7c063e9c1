#pragma once
// The antivirus page's buttons: a back button and at most one main button for
// the phase of the shared antivirus model. The bar holds no state of its own:
// it is rebuilt from the phase, the result and the choice each time they change.
#include <QWidget>

#include <vector>

#include "motore/Antivirus/TestiPaginaAntivirus.h"

namespace velto {

class Controlli;
class StatoAntivirusOsservato;

class TastiAntivirus final : public QWidget {
    Q_OBJECT
public:
    TastiAntivirus(Controlli& c, StatoAntivirusOsservato& s, QWidget* genitore = nullptr);
    const std::vector<TastoBarra>& tasti() const { return tasti_; }

private:
    void aggiorna();
    void esegui(AzioneBarra a);

    Controlli& c_;
    StatoAntivirusOsservato& s_;
    std::vector<TastoBarra> tasti_;
    bool costruita_ = false;
};

}  // namespace velto
