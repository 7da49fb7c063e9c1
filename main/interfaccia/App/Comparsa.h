#pragma once
// The entrance state of a floating surface: away (off the right edge) or in
// place, with the share of the way in that the drawing follows while it moves.
#include <QObject>
#include <QPointer>
#include <functional>

#include "motore/Finestra/CurvaTempo.h"

class QVariantAnimation;

namespace velto {

class Comparsa : public QObject {
    Q_OBJECT
public:
    explicit Comparsa(QObject* genitore = nullptr);

    bool dentro() const { return dentro_; }
    double quota() const { return quota_; }   // 0 away, 1 in place

    // Moves to `dentro` along the curve; `fatto` runs once the move is complete
    // (at once when nothing moves).
    void muovi(bool dentro, const CurvaTempo& curva, std::function<void()> fatto = {});

signals:
    void mossa();

private:
    bool dentro_ = false;
    double quota_ = 0;
    QPointer<QVariantAnimation> animazione_;
};

// The curve as Qt's easing curve (a cubic Bézier from (0, 0) to (1, 1)).
class QEasingCurve curvaQt(const CurvaTempo& c);

}  // namespace velto
