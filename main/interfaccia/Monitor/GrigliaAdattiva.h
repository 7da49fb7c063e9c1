#pragma once
// Columns of at least a given width that fill the width they get, items
// placed left to right then down, each row as tall as its tallest item.
#include "interfaccia/Puntini/Disposizioni.h"

namespace velto {

class GrigliaAdattiva final : public DisposizioneConFigli {
public:
    GrigliaAdattiva(double minimo, double spazioColonne, double spazioRighe, QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    int heightForWidth(int larghezza) const override;
    void setGeometry(const QRect& r) override;
    int colonne(double larghezza) const;

private:
    // Lays out (when `posa`) and returns the height.
    int disponi(const QRect& r, bool posa) const;
    double minimo_, spazioColonne_, spazioRighe_;
};

}  // namespace velto
