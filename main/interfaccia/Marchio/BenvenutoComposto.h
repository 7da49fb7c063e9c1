#pragma once
// The welcome picture: a pure function of the seconds since the welcome
// started. The brand mark springs in dot by dot, lights orange then green,
// pops and settles to ink, slides aside for the word, whose letters rise one
// by one, while the signature fades in at the bottom; then all of it blurs away.
#include <QImage>
#include <QWidget>

#include "motore/Puntini/Colore.h"

namespace velto {

// The width of the word in its 96-point face, measured once per process.
double larghezzaParolaBenvenuto();

// A picture blurred by about `raggio` points (a cheap box of scalings).
QImage sfocata(const QImage& immagine, double raggio);

// The picture at `t` over the area (nothing is drawn outside the elements).
void disegnaBenvenutoComposto(QPainter& p, const QRectF& area, double t, Schema s, bool menoMoto);

class BenvenutoComposto final : public QWidget {
    Q_OBJECT
public:
    explicit BenvenutoComposto(QWidget* genitore = nullptr);
    void impostaT(double t);
    double t() const { return t_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double t_ = 0;
};

}  // namespace velto
