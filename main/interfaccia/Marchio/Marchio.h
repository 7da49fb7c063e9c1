#pragma once
// The brand mark as a view: four dots and the star coloured from a history of
// moods, bouncing when greeted. It redraws every frame only while a sweep, a
// transition or a greeting runs and its window is in view; at rest no timer
// runs and nothing is computed. `MarchioVivo` keeps the history itself from
// its host's activity flags and greets a tap.
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

#include "motore/Marchio/StoriaMarchio.h"

class QPainterPath;

namespace velto {

class ConTempo;

// Seconds since 1 January 2001 UTC by the process's clock.
double secondiDalRiferimento();

QPainterPath percorsoStellina(const QRectF& r);

class Marchio : public QWidget {
    Q_OBJECT
public:
    explicit Marchio(double lato, QWidget* genitore = nullptr);
    void impostaStoria(std::vector<TappaMarchio> storia);
    // A fixed moment: drawn frozen there, never animated.
    void impostaTempo(std::optional<double> tempo);
    void impostaSaluto(std::optional<double> saluto);
    // The hosts on a translucent surface use a paler tint.
    void impostaSuVetro(bool suVetro);
    const std::vector<TappaMarchio>& storia() const { return storia_; }
    bool inMoto() const;
    double lato() const { return lato_; }
    // Draws the mark at a moment into a painter (origin at the mark's top left).
    void disegna(QPainter& p, double t) const;

private:
    void valuta();

    double lato_;
    std::vector<TappaMarchio> storia_;
    std::optional<double> tempo_, saluto_;
    bool suVetro_ = false;
    double passaggioFinito_;
    ConTempo* orologio_;
};

class MarchioVivo final : public QWidget {
    Q_OBJECT
public:
    explicit MarchioVivo(double lato, QWidget* genitore = nullptr);
    void impostaBandiere(bool analizza, bool lavora, bool misura);
    void impostaPasso(const QString& passo);
    void impostaInizio(bool inizio);
    void impostaSuVetro(bool suVetro) { marchio_->impostaSuVetro(suVetro); }
    void saluta();
    Marchio* marchio() const { return marchio_; }
    const StoriaMarchio& memoria() const { return memoria_; }

protected:
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void pubblica();
    void quandoFinito();

    Marchio* marchio_;
    StoriaMarchio memoria_;
    QString passo_;
    bool inizio_ = false;
    bool apparso_ = false;
    std::optional<double> saluto_;
    QTimer scadenzaFatto_, ritornoInizio_;
};

}  // namespace velto
