#include "interfaccia/App/FinestraSospesa.h"

#include <QKeyEvent>

namespace velto {

FinestraSospesa::FinestraSospesa(QWidget* genitore) : QWidget(genitore) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Velto"));
    setFocusPolicy(Qt::StrongFocus);
}

void FinestraSospesa::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();   // swallowed: the panel's views never see it
        emit esc();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool FinestraSospesa::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate) emit lasciata();
    // Escape belongs to the panel: no shortcut of the application may take it first.
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

}  // namespace velto
