#pragma once
// The page of "Controllo generale": the check at rest with its grades, and
// each section's run while "Controlla tutto" goes through the three. It holds
// no logic of the check: it shows the screen the controller's phase names and
// its buttons call the controller.
#include <QWidget>

#include <string>

namespace velto {

class Controlli;
class ElencoRighe;
class FilaPuntini;
class Etichetta;

class PaginaGenerale final : public QWidget {
    Q_OBJECT
public:
    explicit PaginaGenerale(Controlli& c, QWidget* genitore = nullptr);
    const std::string& identita() const { return identita_; }
    QWidget* schermata() const { return schermata_; }

private:
    void segui();
    QWidget* giro();
    QWidget* resoconto();
    void aggiornaGiro();

    Controlli& c_;
    std::string identita_;
    QWidget* schermata_ = nullptr;
    Etichetta* testaGiro_ = nullptr;
    FilaPuntini* filaGiro_ = nullptr;
    ElencoRighe* righeGiro_ = nullptr;
};

}  // namespace velto
