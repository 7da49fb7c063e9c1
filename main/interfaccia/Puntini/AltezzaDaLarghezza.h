#pragma once
// A view whose height is a function of the width it gets: its content fills
// the bounds that a DisposizioneAltezza hands it.
#include <QWidget>

#include <functional>

namespace velto {

class AltezzaDaLarghezza final : public QWidget {
    Q_OBJECT
public:
    AltezzaDaLarghezza(std::function<double(double)> altezza, std::function<double()> ideale, QWidget* contenuto,
                       QWidget* genitore = nullptr);
    QWidget* contenuto() const { return contenuto_; }

private:
    QWidget* contenuto_;
};

}  // namespace velto
