#pragma once
// The kit's basic picture: a matrix of round dots that shows a quantity as
// filled, half-tone and empty dots, with an optional signal dot and a light
// effect driven by `tempo`. Its size is fixed by its dots.
#include <QWidget>

#include <vector>

#include "motore/Puntini/PianoPuntini.h"

class QVariantAnimation;

namespace velto {

class CampoPuntini final : public QWidget {
    Q_OBJECT
public:
    explicit CampoPuntini(const CampoPuntiniDati& dati = {}, QWidget* genitore = nullptr);

    const CampoPuntiniDati& dati() const { return dati_; }
    void impostaDati(const CampoPuntiniDati& dati);
    void impostaTempo(double tempo);
    // Moves (pieni, mezzi) to new values through every fractional frame.
    void animaRiempimento(double pieni, double mezzi, int durataMs);
    // How many times it painted (for the checks that nothing repaints at rest).
    long long dipinture() const { return dipinture_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CampoPuntiniDati dati_;
    std::vector<Riempimento> piano_;
    QVariantAnimation* animazione_ = nullptr;
    long long dipinture_ = 0;
};

}  // namespace velto
