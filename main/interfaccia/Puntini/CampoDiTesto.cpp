/*
 * Installs a process-wide accessibility filter just while a field handles its focus-in, then puts
 * the previous handler back. The filter learns which field is arriving from file-level state set
 * around the base class's call.
 */
#include "interfaccia/Puntini/CampoDiTesto.h"

#include <QAccessible>
#include <QPointer>

namespace velto {
namespace {

QAccessible::UpdateHandler gestorePrima = nullptr;
QPointer<QObject> campoCheArriva;

bool parolaDelCursore(QAccessible::Event tipo) {
    return tipo == QAccessible::TextCaretMoved || tipo == QAccessible::TextSelectionChanged;
}

void senzaIlCursore(QAccessibleEvent* e) {
    if (e->object() && e->object() == campoCheArriva.data() && parolaDelCursore(e->type())) return;
    // updateAccessibility() calls whichever handler is installed, so the filter steps aside first;
    // left in place, it would call itself without end.
    QAccessible::installUpdateHandler(gestorePrima);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(senzaIlCursore);
}

}  // namespace

CampoDiTesto::CampoDiTesto(const QString& testo, QWidget* genitore) : QLineEdit(testo, genitore) {}

void CampoDiTesto::focusInEvent(QFocusEvent* e) {
    if (!QAccessible::isActive()) {
        QLineEdit::focusInEvent(e);
        return;
    }
    campoCheArriva = this;
    gestorePrima = QAccessible::installUpdateHandler(senzaIlCursore);
    QLineEdit::focusInEvent(e);
    QAccessible::installUpdateHandler(gestorePrima);
    campoCheArriva = nullptr;
}

}  // namespace velto
