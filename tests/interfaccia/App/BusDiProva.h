#pragma once
// A private D-Bus session for the tests of the desktop's services: its own
// dbus-daemon on a socket in a temporary folder, and a stand-in notification
// service that records what it is asked to show.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

namespace velto::prova {

class BusDiProva {
public:
    // None when dbus-daemon is missing or does not start.
    static std::unique_ptr<BusDiProva> avvia();
    ~BusDiProva();
    // A new connection to the bus under a name of the caller's choice.
    QDBusConnection connetti(const QString& nome) const;

private:
    BusDiProva() = default;
    CartellaTemporanea cartella_;
    ProcessoFiglio demone_;
    QString indirizzo_;
    QStringList nomi_;
};

struct NotificaRicevuta {
    QString titolo, testo;
    QStringList azioni;
    QVariantMap suggerimenti;
};

class ServizioNotificheFinto : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Takes the service's name on `bus`; `rifiuta` answers every request with an error.
    explicit ServizioNotificheFinto(QDBusConnection bus, bool rifiuta = false);
    ~ServizioNotificheFinto() override;

    std::vector<NotificaRicevuta> ricevute;
    // Announces that the person pressed the action of notification `id`.
    void premi(uint id, const QString& azione);

public slots:
    uint Notify(const QString& app, uint sostituisce, const QString& icona, const QString& titolo, const QString& testo,
                const QStringList& azioni, const QVariantMap& suggerimenti, int scadenza);
    QStringList GetCapabilities();

private:
    QDBusConnection bus_;
    bool rifiuta_;
};

}  // namespace velto::prova
