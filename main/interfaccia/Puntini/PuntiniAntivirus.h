#pragma once
// The antivirus screens' dot views: the step dot that pulses while its step
// runs, the one-line dotted progress bar and the per-core row of runs of dots.
// They hold no clock: the caller hands them the time (a `ConTempo` around
// them), so at rest nothing redraws.
#include <QWidget>

#include <vector>

#include "motore/Antivirus/PuntiniAntivirus.h"
#include "motore/Puntini/Effetti.h"

class QVariantAnimation;

namespace velto {

class PallinoAntivirus final : public QWidget {
    Q_OBJECT
public:
    explicit PallinoAntivirus(StatoPasso stato = StatoPasso::dopo, QWidget* genitore = nullptr);
    StatoPasso stato() const { return stato_; }
    // A change of state fades ease-in-out over 0.35 s.
    void impostaStato(StatoPasso stato);
    void impostaTempo(double t);
    Colore coloreAttuale() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StatoPasso stato_;
    StatoPasso precedente_;
    double t_ = 0;
    double cambio_ = 1;
    QVariantAnimation* animazione_;
};

// Draws the row in a rectangle: the bar's drawing, shared with benchmarks.
void disegnaPuntiniAvanzamento(class QPainter& p, const QRectF& r, double quota, const Inchiostri& k);

class PuntiniAvanzamento final : public QWidget {
    Q_OBJECT
public:
    explicit PuntiniAvanzamento(double quota = 0, QWidget* genitore = nullptr);
    void impostaQuota(double quota);
    double quota() const { return quota_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double quota_;
};

struct DatiCoreInFila {
    std::vector<double> valori;
    int per = 4;
    double diametro = 7;
    double spazio = 3.2;
    bool accesi = true;
    Effetto effetto = Effetto::nessuno;
    double tempo = 0;
    std::optional<Colore> coloreEffetto;   // the palette's `segnale` when absent
};

class CoreInFila final : public QWidget {
    Q_OBJECT
public:
    explicit CoreInFila(DatiCoreInFila dati, QWidget* genitore = nullptr);
    void impostaDati(DatiCoreInFila dati);
    void impostaTempo(double tempo);
    const DatiCoreInFila& dati() const { return d_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DatiCoreInFila d_;
};

}  // namespace velto
