#pragma once
// The page of a feature that this version does not carry yet: its title and an
// honest line saying so, never a made-up result.
#include <QWidget>

#include "motore/Finestra/VoceIndice.h"

namespace velto {

class PaginaVuota : public QWidget {
    Q_OBJECT
public:
    explicit PaginaVuota(VoceIndice voce, QWidget* genitore = nullptr);
    VoceIndice voce() const { return voce_; }
    static QString frase();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VoceIndice voce_;
};

}  // namespace velto
