#include "interfaccia/Puntini/MenuConAnello.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/StileTasto.h"

namespace velto {

MenuConAnello::MenuConAnello(Schema schema, QWidget* genitore) : QMenu(genitore), schema_(schema) {
    // Qt tells a screen reader each move itself; a test hears it here, where no bridge runs.
    connect(this, &QMenu::hovered, this, [this](QAction* voce) {
        update();
        if (fuocoElementoAnnunciato && isVisible()) fuocoElementoAnnunciato(this, int(actions().indexOf(voce)), voce->text());
    });
}

void MenuConAnello::showEvent(QShowEvent* e) {
    QMenu::showEvent(e);
    // Chosen before the menu shows, the item's focus would be told of a menu not
    // yet on screen, which a screen reader drops: it is chosen once the menu is there.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        setFocus(Qt::PopupFocusReason);
        if (partenza_ && actions().contains(partenza_)) setActiveAction(partenza_);
        else if (!actions().isEmpty()) setActiveAction(actions().front());
    });
}

void MenuConAnello::paintEvent(QPaintEvent* e) {
    QMenu::paintEvent(e);
    QAction* voce = activeAction();
    if (!voce) return;
    QPainter p(this);
    const QRectF r = QRectF(actionGeometry(voce)).adjusted(2, 0, -2, 0);
    disegnaAnelloFuoco(p, r, 6, schema_);
}

void MenuConAnello::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) sceltaDa(activeAction());
    QMenu::keyPressEvent(e);
}

void MenuConAnello::mouseReleaseEvent(QMouseEvent* e) {
    sceltaDa(actionAt(e->position().toPoint()));
    QMenu::mouseReleaseEvent(e);
}

void MenuConAnello::sceltaDa(QAction* voce) {
    if (!voce || voce == partenza_ || !voce->isEnabled() || voce->isSeparator()) return;
    // Qt gives the keyboard back to the control that opened the menu before the
    // choice runs, and the choice then rebuilds that control: the word in between
    // would be its old name, gone by the time a screen reader says it.
    if (QWidget* su = parentWidget()) taciIlProssimoFuocoDi(su->window()->focusWidget());
}

}  // namespace velto
