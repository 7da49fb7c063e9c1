/*
 * Runs a dbus-daemon child on a socket, opens named Qt connections to it, and on destruction drops
 * those names before stopping the child.
 */
#include "BusDiProva.h"

#include "supporto/ProcessiDiProva.h"

namespace velto::prova {

std::unique_ptr<BusDiProva> BusDiProva::avvia() {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) return nullptr;
    std::unique_ptr<BusDiProva> b(new BusDiProva);
    const auto presa = b->cartella_ / "bus";
    RichiestaProcesso r;
    r.eseguibile = "/usr/bin/dbus-daemon";
    r.argomenti = {"--session", "--nofork", "--nopidfile", "--address=unix:path=" + presa.string()};
    if (!b->demone_.avvia(r)) return nullptr;
    // The socket appears some time after the process starts; a client connecting earlier would
    // find nothing to reach.
    if (!aspettaChe([&] { return std::filesystem::exists(presa); }, std::chrono::seconds(30))) return nullptr;
    b->indirizzo_ = QString::fromStdString("unix:path=" + presa.string());
    return b;
}

BusDiProva::~BusDiProva() {
    for (const QString& n : nomi_) QDBusConnection::disconnectFromBus(n);
    demone_.ferma();
    demone_.attendi();
}

QDBusConnection BusDiProva::connetti(const QString& nome) const {
    // Kept for the destructor: Qt holds connections by name process-wide, and connecting under a
    // registered name returns the old connection.
    const_cast<BusDiProva*>(this)->nomi_ << nome;
    return QDBusConnection::connectToBus(indirizzo_, nome);
}

}  // namespace velto::prova
