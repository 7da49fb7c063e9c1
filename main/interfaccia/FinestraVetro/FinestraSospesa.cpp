#include "interfaccia/FinestraVetro/FinestraSospesa.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/GuidaTastiera.h"

namespace velto {

FinestraSospesa::FinestraSospesa(QWidget* genitore) : QWidget(genitore) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Velto"));
    setFocusPolicy(Qt::StrongFocus);
}

void FinestraSospesa::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The desktop maps the window only after this returns: the keyboard is asked
    // for then, and once more a moment later for a window manager that was slow
    // to map it, so Escape reaches the panel without a click first. The
    // keyboard is then on the panel's first control, as on any page shown.
    QPointer<FinestraSospesa> io(this);
    for (const int dopoMs : {0, 150}) {
        QTimer::singleShot(dopoMs, this, [io] {
            if (!io || !io->isVisible()) return;
            if (!io->isActiveWindow()) io->activateWindow();
            QWidget* f = QApplication::focusWidget();
            if (f && f != io && io->isAncestorOf(f)) return;
            // The window holds the keyboard only until its first control takes it: no word of its own.
            if (!f || f->window() != io) {
                taciIlProssimoFuocoDi(io);
                io->setFocus(Qt::ActiveWindowFocusReason);
            }
            fuocoDovutoA(io);
        });
    }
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

// Qt's own moves of the keyboard follow the guide: nothing through the sidebar, arrows kept on the page.
bool FinestraSospesa::focusNextPrevChild(bool avanti) { return fuocoAvantiNellaFinestra(this, avanti); }

}  // namespace velto
