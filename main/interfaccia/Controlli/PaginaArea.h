#pragma once
// The page of one section of the check (Spazio, Sicurezza, Prestazioni) when
// its results do not show: the section's name, one large sentence on where it
// stands, the button that checks only this section and, once something was
// found, the one that opens it; below, the section's full view (its figure
// live, the running step, its rows).
// It owns no state: everything comes from the shared check.
#include <QWidget>
#include <optional>

#include "motore/Finestra/Sezione.h"

namespace velto {

class Controlli;
class GiroPieno;
class TastoPunti;
class TestoTinto;

class PaginaArea : public QWidget {
    Q_OBJECT
public:
    PaginaArea(Sezione sez, Controlli& c, QWidget* genitore = nullptr);

    QString frase() const;
    QString titoloPrincipale() const;
    bool secondarioVisibile() const;
    bool occupata() const;
    GiroPieno* giro() const { return giro_; }

private:
    void aggiorna();
    void quandoCambiaAttiva();
    void premiSecondario();

    Sezione sez_;
    Controlli& c_;
    std::optional<Sezione> attivaPrima_;
    TestoTinto* frase_ = nullptr;
    TastoPunti* principale_ = nullptr;
    TastoPunti* secondario_ = nullptr;
    GiroPieno* giro_ = nullptr;
};

}  // namespace velto
