#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the
// session bus), for the few messages that belong to the system's own
// notifications (the arrivals watchdog's). Alerts never come here: they stay
// in the pill. No service, a slow one or one that refuses drops the message;
// nothing is reported.
#include <QDBusConnection>
#include <QObject>

#include <cstdint>
#include <map>
#include <optional>

#include "motore/Avvisi/RitmoAvvisi.h"

namespace velto {

class NotificheDesktop final : public QObject {
    Q_OBJECT
public:
    explicit NotificheDesktop(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* genitore = nullptr);

    // Sends without waiting; the service's answer arrives later, if ever.
    void manda(TipoAvviso tipo, const AvvisoVisibile& a);

signals:
    // The person pressed our notification or its button: the kind it was sent
    // for (none when the service names a notification Velto did not send).
    void premuta(std::optional<TipoAvviso> tipo);

private slots:
    void azioneInvocata(uint id, const QString& chiave);
    void chiusa(uint id, uint motivo);

private:
    QDBusConnection bus_;
    std::map<uint, TipoAvviso> inviate_;
};

}  // namespace velto
