/*
 * Asks the desktop's file manager over the session bus to select some files, and falls back to
 * opening a folder when the bus is missing or the call fails. The call is asynchronous, so its
 * outcome arrives after the function has returned.
 */
#include "interfaccia/Spazio/MostraFile.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QCoreApplication>
#include <QUrl>

namespace velto {

namespace {

// Opens the parent of the path: "/tmp/a/b.txt" opens "/tmp/a".
void apriCartellaDi(const QString& percorso) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(percorso).absolutePath()));
}

}  // namespace

void mostraNelFinder(const std::vector<std::string>& percorsi) {
    if (percorsi.empty()) return;
    QStringList indirizzi;
    for (const auto& p : percorsi) indirizzi << QUrl::fromLocalFile(QString::fromStdString(p)).toString();
    const QString primo = QString::fromStdString(percorsi.front());
    QDBusConnection sessione = QDBusConnection::sessionBus();
    if (!sessione.isConnected()) return apriCartellaDi(primo);
    auto richiesta = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                    "org.freedesktop.FileManager1", "ShowItems");
    richiesta << indirizzi << QString();
    // The watcher belongs to the application, not to the caller, which may be gone when the reply
    // comes; it frees itself once handled. The lambda keeps its own copy of the first path, the
    // only one the fallback uses.
    auto* attesa = new QDBusPendingCallWatcher(sessione.asyncCall(richiesta), qApp);
    QObject::connect(attesa, &QDBusPendingCallWatcher::finished, qApp, [attesa, primo] {
        if (attesa->isError()) apriCartellaDi(primo);
        attesa->deleteLater();
    });
}

void apriDocumento(const QString& percorso) { QDesktopServices::openUrl(QUrl::fromLocalFile(percorso)); }

}  // namespace velto
