#pragma once
// A column of dots showing one value from the bottom up, and the processor
// strip made of one such column per core (averaged down to the room there is).
#include <QWidget>

#include <vector>

#include "motore/Puntini/PianoPuntini.h"

class QVariantAnimation;

namespace velto {

class ColonnaPuntini final : public QWidget {
    Q_OBJECT
public:
    explicit ColonnaPuntini(const ColonnaPuntiniDati& dati = {}, QWidget* genitore = nullptr);
    const ColonnaPuntiniDati& dati() const { return dati_; }
    void impostaDati(const ColonnaPuntiniDati& dati);
    void impostaTempo(double tempo);
    void animaValore(double valore, int durataMs);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ColonnaPuntiniDati dati_;
    std::vector<Riempimento> piano_;
    QVariantAnimation* animazione_ = nullptr;
};

struct CoreDati {
    std::vector<double> valori;  // one per core, 0…1
    int punti = 10;
    double diametro = 6;
    double spazio = 3;
    bool accesi = true;
    Effetto effetto = Effetto::nessuno;
    double tempo = 0;
    std::optional<Colore> coloreEffetto;
    int massimo = 16;
};

class Core final : public QWidget {
    Q_OBJECT
public:
    explicit Core(const CoreDati& dati = {}, QWidget* genitore = nullptr);
    void impostaDati(const CoreDati& dati);
    void impostaTempo(double tempo);
    // The columns as shown: one per reduced value.
    std::vector<ColonnaPuntiniDati> colonne() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CoreDati dati_;
    std::vector<Riempimento> piano_;
};

}  // namespace velto
