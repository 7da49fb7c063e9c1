#include "BusDiProva.h"

#include <QDBusMessage>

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
    const_cast<BusDiProva*>(this)->nomi_ << nome;
    return QDBusConnection::connectToBus(indirizzo_, nome);
}

ServizioNotificheFinto::ServizioNotificheFinto(QDBusConnection bus, bool rifiuta) : bus_(std::move(bus)), rifiuta_(rifiuta) {
    bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
    bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

ServizioNotificheFinto::~ServizioNotificheFinto() {
    bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

uint ServizioNotificheFinto::Notify(const QString&, uint, const QString&, const QString& titolo, const QString& testo,
                                    const QStringList& azioni, const QVariantMap& suggerimenti, int) {
    if (rifiuta_) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("no"));
        return 0;
    }
    ricevute.push_back({titolo, testo, azioni, suggerimenti});
    return static_cast<uint>(ricevute.size());
}

QStringList ServizioNotificheFinto::GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

void ServizioNotificheFinto::premi(uint id, const QString& azione) {
    QDBusMessage s = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                QStringLiteral("org.freedesktop.Notifications"),
                                                QStringLiteral("ActionInvoked"));
    s << id << azione;
    bus_.send(s);
}

}  // namespace velto::prova
