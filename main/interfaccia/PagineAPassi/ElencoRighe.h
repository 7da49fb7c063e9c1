#pragma once
// The rows of a section's result: a dot coloured by the row's level, the
// label, and the value on the right, or under the label when both do not fit.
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
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    void mostraElementiAccessibili();
    // Each row's height at a width: taller for a row whose value goes under its label.
    std::vector<int> altezze(int larghezza) const;
    void seguiLarghezza();

    std::vector<RigaRisultato> righe_;
};

}  // namespace velto
