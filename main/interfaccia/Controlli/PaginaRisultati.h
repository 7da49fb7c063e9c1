#pragma once
// The page of what a section's check found: the way back to the section's
// start, a large title, the line that says when and how it was last checked,
// the section's content and, pinned under it, the result bar.
#include <QWidget>
#include <functional>
#include <optional>

#include "interfaccia/Puntini/ContoInPagina.h"
#include "motore/Finestra/Sezione.h"

namespace velto {

class Controlli;
class TastoPunti;
class TestoTinto;

class PaginaRisultati : public QWidget {
    Q_OBJECT
public:
    // `titolo` gives the title (and whether it is in the signal colour) at each change.
    // `stato` keys the page's step: the title fades in anew whenever it changes.
    struct Titolo {
        QString testo;
        bool segnale = false;
        QString stato;
        std::optional<ContoDelTitolo> conto = {};   // what it counts of the page's list, when it states a count
    };
    PaginaRisultati(Sezione sez, Controlli& c, std::function<Titolo()> titolo, QWidget* contenuto, QWidget* barra,
                    QWidget* genitore = nullptr);

    QString titolo() const;
    QString rigaStato() const;
    bool puntinoVerde() const { return verde_; }
    bool notaNascostoVisibile() const;
    bool ritornoAbilitato() const;

private:
    void aggiorna();
    void dissolviTitolo();

    Sezione sez_;
    Controlli& c_;
    std::function<Titolo()> daTitolo_;
    TastoPunti* ritorno_ = nullptr;
    TestoTinto* titolo_ = nullptr;
    QWidget* puntino_ = nullptr;
    TestoTinto* stato_ = nullptr;
    TestoTinto* nascosto_ = nullptr;
    bool verde_ = false;
    std::optional<QString> statoTitolo_;
};

}  // namespace velto
