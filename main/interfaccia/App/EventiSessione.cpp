/*
 * Turns D-Bus signals into two plain events, waking and unlocking. The constructor subscribes on
 * whichever of the two buses is connected, and the slots pass on only the half of each signal that
 * matters. One unlock may arrive both from the login manager and from a screen saver, so listeners
 * must bear a repeated `sbloccato`.
 */
#include "interfaccia/App/EventiSessione.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace velto {
namespace {

const QString login = QStringLiteral("org.freedesktop.login1");
constexpr int attesaLoginMs = 1000;

}  // namespace

EventiSessione::EventiSessione(QDBusConnection sistema, QDBusConnection sessione, QObject* genitore)
    : QObject(genitore), sistema_(std::move(sistema)), sessione_(std::move(sessione)) {
    if (sistema_.isConnected()) {
        sistema_.connect(login, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                         QStringLiteral("PrepareForSleep"), this, SLOT(primaDelSonno(bool)));
        // Our own session's object, so another session's unlock is not ours.
        QDBusMessage m = QDBusMessage::createMethodCall(login, QStringLiteral("/org/freedesktop/login1"),
                                                        QStringLiteral("org.freedesktop.login1.Manager"),
                                                        QStringLiteral("GetSessionByPID"));
        m << uint(QCoreApplication::applicationPid());
        // Where the login manager is not running, the call fails instead of starting it.
        m.setAutoStartService(false);
        // This blocks the constructor for at most a second. Without a valid reply only the
        // `Unlock` subscription is skipped; the screen savers can still report.
        const QDBusReply<QDBusObjectPath> sessioneLogin = sistema_.call(m, QDBus::Block, attesaLoginMs);
        if (sessioneLogin.isValid())
            sistema_.connect(login, sessioneLogin.value().path(), QStringLiteral("org.freedesktop.login1.Session"),
                             QStringLiteral("Unlock"), this, SLOT(sblocco()));
    }
    if (sessione_.isConnected()) {
        // The empty service and path match any sender and object, so the interface name alone
        // selects the signal.
        for (const QString& nome : {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")})
            sessione_.connect(QString(), QString(), nome, QStringLiteral("ActiveChanged"), this, SLOT(salvaschermo(bool)));
    }
}

void EventiSessione::primaDelSonno(bool inizio) {
    // The signal comes twice, with true before sleep and false after it; only the second is a
    // waking.
    if (!inizio) emit risveglio();
}

void EventiSessione::salvaschermo(bool attivo) {
    if (!attivo) emit sbloccato();
}

void EventiSessione::sblocco() { emit sbloccato(); }

}  // namespace velto
