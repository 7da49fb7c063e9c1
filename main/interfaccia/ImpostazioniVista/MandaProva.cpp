/*
 * Fills a test alert with the startup disk's free and total space and sends it over the session
 * bus without waiting for an answer.
 */
#include "interfaccia/ImpostazioniVista/MandaProva.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

#include "motore/Formato/FormatoByte.h"
#include "motore/Sistema/Utilita.h"

namespace velto {

void mandaProva(TipoAvviso t) {
    // An unreadable disk gives a default SpazioDisco, and the alert still goes out.
    const auto disco = spazioDiscoAvvio().value_or(SpazioDisco{});
    const ProvaAvviso p = provaAvviso(t, testoByte(disco.libero), testoByte(disco.totale));
    QDBusConnection sessione = QDBusConnection::sessionBus();
    if (!sessione.isConnected()) return;
    auto richiesta = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                    "org.freedesktop.Notifications", "Notify");
    // In Notify's argument order, 0 replaces no earlier notification and -1 leaves the duration to
    // the daemon.
    richiesta << QStringLiteral("Velto") << 0u << QString() << QString::fromStdString(p.titolo)
              << QString::fromStdString(p.corpo) << QStringList() << QVariantMap() << -1;
    sessione.asyncCall(richiesta);
}

}  // namespace velto
