#include "interfaccia/App/FinestraSospesa.h"

#include <QKeyEvent>
#include <QShortcut>

namespace velto {

FinestraSospesa::FinestraSospesa(QWidget* genitore) : QWidget(genitore) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Velto"));
    setFocusPolicy(Qt::StrongFocus);
    // A shortcut is served before any view of the panel sees the key.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &FinestraSospesa::esc);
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
    return QWidget::event(e);
}

}  // namespace velto
