#pragma once
// A menu of choices opened from a control of the page (the list's order): it
// opens on the choice in use, draws the keyboard's ring round the item the
// keyboard is on, and tells a screen reader that item as the focus once the
// menu shows and at each move; Up and Down move, Return chooses, Escape
// closes back to the control that opened it. A choice other than the one in
// use rebuilds that control under its new name, which is then heard: the
// keyboard Qt hands back to the old one as the menu closes is not.
#include <QMenu>

#include "motore/Puntini/Colore.h"

namespace velto {

class MenuConAnello final : public QMenu {
    Q_OBJECT
public:
    MenuConAnello(Schema schema, QWidget* genitore);
    // The item the keyboard starts on when the menu shows.
    void partiDa(QAction* voce) { partenza_ = voce; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void sceltaDa(QAction* voce);

    Schema schema_;
    QAction* partenza_ = nullptr;
};

}  // namespace velto
