#pragma once
// The kit's still 8-point dot in one colour: the mark before a name in a list
// (a service's state, a line of a summary, a chat that is not idle). It stands
// in the middle of a square of `lato` points, so it can take a choice dot's place.
#include <QColor>
#include <QWidget>

namespace velto {

inline constexpr double diametroTondino = 8;

class Tondino final : public QWidget {
    Q_OBJECT
public:
    explicit Tondino(QColor colore, int lato = int(diametroTondino), QWidget* genitore = nullptr);
    QColor colore() const { return colore_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor colore_;
};

}  // namespace velto
