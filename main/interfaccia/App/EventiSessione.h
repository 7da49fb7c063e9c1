#pragma once
// The machine waking from sleep and the screen being unlocked, as the login
// manager (logind, on the system bus) and the desktop's screen saver (on the
// session bus) announce them. Missing services mean no such events.
#include <QDBusConnection>
#include <QObject>

namespace velto {

class EventiSessione final : public QObject {
    Q_OBJECT
public:
    EventiSessione(QDBusConnection sistema = QDBusConnection::systemBus(),
                   QDBusConnection sessione = QDBusConnection::sessionBus(), QObject* genitore = nullptr);

signals:
    void risveglio();
    void sbloccato();

private slots:
    void primaDelSonno(bool inizio);
    void salvaschermo(bool attivo);
    void sblocco();

private:
    QDBusConnection sistema_;
    QDBusConnection sessione_;
};

}  // namespace velto
