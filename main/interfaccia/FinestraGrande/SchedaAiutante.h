#pragma once
// The card through which the user approves the system helper: it explains and
// asks, then waits while the system asks the password that switches it on; and,
// later, the card that says a request of the helper waits for the password
// polkit asks. It follows the helper's step and draws nothing without one.
#include <QWidget>
#include <optional>
#include <string>

#include "motore/AiutanteVelto/AiutanteDiSistema.h"

class QLabel;
class QVBoxLayout;

namespace velto {

class AiutanteOsservato;
class TastoPunti;

class SchedaAiutante : public QWidget {
    Q_OBJECT
public:
    SchedaAiutante(AiutanteOsservato& a, bool inPagina, QWidget* genitore = nullptr);

    std::optional<AiutanteDiSistema::Fase> faseMostrata() const { return fase_; }
    QLabel* titolo() const { return titolo_; }
    TastoPunti* tasto(const QString& testo) const;

private:
    void ricostruisci();
    void aggiornaColori();
    QLabel* testo(const QString& s, double punti, bool grigio);

    AiutanteOsservato& a_;
    bool inPagina_;
    std::optional<AiutanteDiSistema::Fase> fase_;
    std::optional<std::string> motivo_;
    std::optional<std::string> nonQui_;
    bool richiestaInCorso_ = false;
    ChiamaAiutante::AttesePassword attese_;
    QWidget* colonna_ = nullptr;
    QLabel* titolo_ = nullptr;
};

}  // namespace velto
