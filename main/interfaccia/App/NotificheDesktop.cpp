/*
 * Sends messages to the desktop's notification service over D-Bus and turns a press on one of them
 * back into the kind it was sent for. manda posts the call and returns at once; the reply brings
 * the id the service gave, which is kept in inviate_ beside the kind. azioneInvocata looks that id
 * up and emits premuta, and chiusa forgets it. Without a bus connection nothing is subscribed or
 * sent.
 */
#include "interfaccia/App/NotificheDesktop.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "interfaccia/Puntini/TestoQt.h"

namespace velto {
namespace {

const QString servizio = QStringLiteral("org.freedesktop.Notifications");
const QString oggetto = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaccia = QStringLiteral("org.freedesktop.Notifications");
// A service that has not answered by then is taken as absent.
constexpr int attesaServizioMs = 3000;
constexpr unsigned char urgenzaNormale = 1, urgenzaCritica = 2;
constexpr std::size_t inviateRicordate = 64;

}  // namespace

NotificheDesktop::NotificheDesktop(QDBusConnection bus, QObject* genitore) : QObject(genitore), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    bus_.connect(servizio, oggetto, interfaccia, QStringLiteral("ActionInvoked"), this,
                 SLOT(azioneInvocata(uint, QString)));
    bus_.connect(servizio, oggetto, interfaccia, QStringLiteral("NotificationClosed"), this, SLOT(chiusa(uint, uint)));
}

void NotificheDesktop::manda(TipoAvviso tipo, const AvvisoVisibile& a) {
    if (!bus_.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(servizio, oggetto, interfaccia, QStringLiteral("Notify"));
    QVariantMap suggerimenti;
    // The hint must travel as a D-Bus byte, hence unsigned char: an int would go out as another
    // type.
    suggerimenti.insert(QStringLiteral("urgency"),
                        QVariant::fromValue(static_cast<unsigned char>(a.grave ? urgenzaCritica : urgenzaNormale)));
    suggerimenti.insert(QStringLiteral("desktop-entry"), QStringLiteral("velto"));
    // Id 0 asks for a new notification instead of replacing one, and -1 leaves its duration to the
    // service.
    m << QStringLiteral("Velto") << uint(0) << QString() << nomeQt(a.titolo)
      << nomeQt(a.testo)
      << QStringList{QStringLiteral("default"), QString::fromStdString(a.tasto)} << suggerimenti << int(-1);
    // Never start a service just for us: a desktop without one gets the pill alone.
    m.setAutoStartService(false);
    auto* osservatore = new QDBusPendingCallWatcher(bus_.asyncCall(m, attesaServizioMs), this);
    connect(osservatore, &QDBusPendingCallWatcher::finished, this, [this, tipo](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> risposta = *w;
        w->deleteLater();
        if (risposta.isError()) return;
        // The map is ordered by id, so at 64 entries the lowest id goes before the new one enters;
        // a press on it is then ignored.
        if (inviate_.size() >= inviateRicordate) inviate_.erase(inviate_.begin());
        inviate_[risposta.value()] = tipo;
    });
}

void NotificheDesktop::azioneInvocata(uint id, const QString&) {
    const auto it = inviate_.find(id);
    // The service signals every application's notifications: only ours count.
    if (it == inviate_.end()) return;
    const TipoAvviso tipo = it->second;
    emit premuta(tipo);
}

void NotificheDesktop::chiusa(uint id, uint) { inviate_.erase(id); }

}  // namespace velto
