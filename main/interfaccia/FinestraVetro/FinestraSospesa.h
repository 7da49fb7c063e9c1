#pragma once
// A floating window above other applications that can still take the keyboard:
// the status-item panel lives in one. Escape and losing the focus to another
// application are reported; what to do is the owner's. Shown, it takes the
// keyboard and hands it to its first control.
#include <QWidget>

namespace velto {

class FinestraSospesa : public QWidget {
    Q_OBJECT
public:
    explicit FinestraSospesa(QWidget* genitore = nullptr);

signals:
    void esc();
    void lasciata();   // the focus went to another window

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;
    bool focusNextPrevChild(bool avanti) override;
};

}  // namespace velto
