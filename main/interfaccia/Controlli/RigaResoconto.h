#pragma once
// One section's row of the general check's report: the large number with its
// unit, the section's name and sentences, "Dettagli" / "Chiudi", and under it,
// while open, the section's choices. It reads the controller and follows it.
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "motore/Controlli/Resoconto.h"
#include "motore/Finestra/Sezione.h"

class QLabel;
class QVBoxLayout;

namespace velto {

class Controlli;
class NumeroResoconto;
class ScelteSezione;
class TastoDiscreto;

class RigaResoconto final : public QWidget {
    Q_OBJECT
public:
    RigaResoconto(Sezione sez, Controlli& c, bool aperta, std::function<void()> apri, QWidget* genitore = nullptr);
    void impostaAperta(bool aperta);
    bool aperta() const { return scelte_ != nullptr; }
    const SommarioRiga& sommario() const { return sommario_; }
    ScelteSezione* scelte() const { return scelte_; }
    // The monitor's busiest apps, for the processor share of the apps put to rest.
    static std::function<std::vector<VoceApp>()> primeApp;

private:
    void segui();
    SommarioRiga calcola() const;

    Sezione sez_;
    Controlli& c_;
    SommarioRiga sommario_;
    NumeroResoconto* numero_;
    QVBoxLayout* frasi_;
    TastoDiscreto* antivirus_ = nullptr;
    TastoDiscreto* dettagli_;
    QWidget* sotto_;
    ScelteSezione* scelte_ = nullptr;
};

}  // namespace velto
