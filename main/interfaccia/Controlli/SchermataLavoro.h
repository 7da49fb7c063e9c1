#pragma once
// The tidy-up at work: one row of dots for the whole work and, per section,
// the steps as they are done (at most five lines each). It has no state of its
// own: it follows the step list and the antivirus as they move.
#include <QWidget>

#include <array>
#include <vector>

#include "motore/Controlli/PassiVelto.h"

class QVBoxLayout;

namespace velto {

class Controlli;
class ElencoPassi;
class FilaPuntini;

class SchermataLavoro final : public QWidget {
    Q_OBJECT
public:
    explicit SchermataLavoro(Controlli& c, QWidget* genitore = nullptr);
    double quota() const;

private:
    void segui();

    Controlli& c_;
    FilaPuntini* fila_;
    std::array<QVBoxLayout*, 3> zone_{};
    std::array<ElencoPassi*, 3> elenchi_{};
    std::array<std::vector<PassoVelto>, 3> mostrati_{};
    std::array<QString, 3> testi_{};
    bool primaVolta_ = true;
};

}  // namespace velto
