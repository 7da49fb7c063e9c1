#pragma once
// A plain capsule button of the shell: filled with the ink colour, or outlined.
#include <QAbstractButton>

namespace velto {

class TastoGuscio : public QAbstractButton {
    Q_OBJECT
public:
    TastoGuscio(const QString& titolo, bool pieno, int larghezza, QWidget* genitore = nullptr);
    bool pieno() const { return pieno_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool pieno_;
    bool sopra_ = false;
};

}  // namespace velto
