#pragma once
// The pieces of the check's tour: the protection strip (a column each) of the
// security section, the row of one busy app with its bar of dots, and the
// map link of the space section.
#include <QWidget>

#include <optional>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"
#include "motore/Monitor/VoceApp.h"

namespace velto {

class CampoElastico;
class ConTempo;
class MotoreControlli;
class TestoTinto;

// Five equal columns, one per protection: a dot (pulsing while that one is
// being checked, ringed when its row is not at `bene`), the name and the value.
class StrisciaProtezioni final : public QWidget {
    Q_OBJECT
public:
    explicit StrisciaProtezioni(double diametro = 56, QWidget* genitore = nullptr);
    void imposta(std::vector<RigaRisultato> righe, std::optional<int> inControllo);
    // The circles' size follows the height the page leaves the figure.
    void impostaDiametro(double diametro);
    std::optional<int> inControllo() const { return d_; }
    const std::vector<RigaRisultato>& righe() const { return righe_; }
    double diametro() const { return diametro_; }
    double tempo() const { return tempo_; }

private:
    double diametro_;
    std::vector<RigaRisultato> righe_;
    std::optional<int> d_;
    double tempo_ = 0;
    ConTempo* orologio_;
    QWidget* tela_;
};

// One app under "Lavorano di più": its name and processor share, and 30 dots filled by that share.
class RigaAppOccupata final : public QWidget {
    Q_OBJECT
public:
    explicit RigaAppOccupata(const VoceApp& app, QWidget* genitore = nullptr);
    // A new reading of the same app: the row stays, so the pointer over its
    // name and a screen reader on it stay too.
    void aggiorna(const VoceApp& app);
    double pieni() const { return pieni_; }

private:
    double pieni_ = 0;
    TestoTinto* nome_;
    TestoTinto* quota_;
    CampoElastico* campo_;
};

// "Apri la mappa ›": the shared disk map starts again from the last analysis and opens.
void apriMappaDelControllo(const MotoreControlli& m);

}  // namespace velto
