#pragma once
// The page of "Controllo generale": the check at rest with its grades, each
// section's run while "Controlla tutto" goes through the three, the report
// with its choices and confirmation, the tidy-up at work and its end. It holds
// no logic of the check: it shows the screen the controller's phase and stage
// name and its buttons call the controller.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"

class QVBoxLayout;

namespace velto {

class Controlli;
class FilaPuntini;
class Etichetta;
class SchermataResoconto;
class TestoTinto;
class Monitor;

class PaginaGenerale final : public QWidget {
    Q_OBJECT
public:
    explicit PaginaGenerale(Controlli& c, QWidget* genitore = nullptr);
    const std::string& identita() const { return identita_; }
    QWidget* schermata() const { return schermata_; }
    // The report row whose choices are open.
    std::optional<Sezione> aperta() const { return aperta_; }
    void apri(Sezione s);

    // The shared monitor whose readings each section's run draws; none: no readings.
    static std::function<Monitor*()> monitor;

private:
    void segui();
    QWidget* giro();
    void aggiornaGiro();
    void giroAvanti();

    Controlli& c_;
    std::string identita_;
    QWidget* schermata_ = nullptr;
    std::optional<Sezione> aperta_;
    Rifinitura rifinitura_;
    Etichetta* testaGiro_ = nullptr;
    FilaPuntini* filaGiro_ = nullptr;
    TestoTinto* fraseGiro_ = nullptr;
    QWidget* pienoGiro_ = nullptr;
    SchermataResoconto* resoconto_ = nullptr;
};

}  // namespace velto
