#pragma once
// A private D-Bus session for the tests of the desktop's services: its own
// dbus-daemon on a socket in a temporary folder.
#include <QDBusConnection>
#include <QStringList>

#include <memory>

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

}  // namespace velto::prova
