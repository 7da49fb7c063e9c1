#include "interfaccia/Puntini/NomeNuovoDetto.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace velto {
namespace {

QAccessible::UpdateHandler gestorePrima = nullptr;

// The accessibility bus as Qt's bridge opened it, the one a screen reader listens on.
QDBusConnection busDelLettore() { return QDBusConnection(QStringLiteral("a11y")); }

// Where the bridge puts `i` on that bus.
QString percorsoSulBus(QAccessibleInterface* i) {
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(i));
}

// A control a press acts on: its new name is what the person is to hear. The
// words of a task's progress change at every step and are read when the
// keyboard comes to them; told at every step they would drown the step itself.
bool siPreme(const QAccessibleInterface* i) {
    switch (i->role()) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
            return true;
        default:
            return false;
    }
}

// Sent by the kit itself: true when it went on the bus.
bool diciIlNome(QAccessibleEvent* e) {
    if (e->type() != QAccessible::NameChanged || !QAccessible::isActive()) return false;
    QAccessibleInterface* i = e->accessibleInterface();
    if (!i || !i->isValid() || !siPreme(i)) return false;
    QDBusConnection bus = busDelLettore();
    if (!bus.isConnected()) return false;
    QDBusMessage evento = QDBusMessage::createSignal(percorsoSulBus(i), QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    evento.setArguments(argomentiNomeNuovo(i->text(QAccessible::Name), bus.baseService()));
    return bus.send(evento);
}

void conIlNome(QAccessibleEvent* e) {
    if (diciIlNome(e)) return;
    QAccessible::installUpdateHandler(gestorePrima);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(conIlNome);
}

}  // namespace

void nomeNuovoDetto() {
    static const bool messo = [] {
        gestorePrima = QAccessible::installUpdateHandler(conIlNome);
        return true;
    }();
    (void)messo;
}

QVariantList argomentiNomeNuovo(const QString& nome, const QString& servizio) {
    QDBusArgument applicazione;
    applicazione.beginStructure();
    applicazione << servizio << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    applicazione.endStructure();
    return {QStringLiteral("accessible-name"), 0, 0, QVariant::fromValue(QDBusVariant(nome)),
            QVariant::fromValue(applicazione)};
}

}  // namespace velto
