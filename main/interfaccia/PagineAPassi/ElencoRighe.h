#pragma once
// The rows of a section's result: a dot coloured by the row's level, the
// label, and the value on the right.
#include <QWidget>
#include <vector>

#include "motore/Finestra/ModelloControllo.h"

namespace velto {

class ElencoRighe : public QWidget {
    Q_OBJECT
public:
    explicit ElencoRighe(QWidget* genitore = nullptr);
    void impostaRighe(std::vector<RigaRisultato> righe);
    const std::vector<RigaRisultato>& righe() const { return righe_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void mostraElementiAccessibili();

    std::vector<RigaRisultato> righe_;
};

}  // namespace velto
