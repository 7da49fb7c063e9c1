#pragma once
// Velto's author's signature: "by", the monogram and the studio's name in one
// muted line, one element for accessibility.
#include <QWidget>

#include "motore/Puntini/Colore.h"

class QPainterPath;

namespace velto {

// The monogram's outline scaled to fit a rectangle, centred in it.
QPainterPath monogrammaCorva(const QRectF& r);

// The signature at its ideal size, drawn from the origin, in a colour scheme.
QSizeF misuraFirmaCorva();
void disegnaFirmaCorva(QPainter& p, Schema s);

class FirmaCorva final : public QWidget {
    Q_OBJECT
public:
    explicit FirmaCorva(QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    // Draws the signature with its top left at the origin, at its ideal size.
    void disegna(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace velto
