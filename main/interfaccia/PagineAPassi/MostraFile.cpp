/*
 * Asks the desktop's file manager over D-Bus to select the given files, and opens a folder instead
 * when the bus is not connected or the call comes back with an error. The call is asynchronous, so
 * that second case is decided later, in the watcher's handler. Both ways out go through the
 * replaceable functions held by vieMostraFile().
 */
#include "interfaccia/PagineAPassi/MostraFile.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace velto {

namespace {

// For "/a/b.txt" this gives "/a"; for a real folder "/a/b" it gives "/a/b" with cartellaStessa and
// "/a" with cartellaMadre.
QString cartellaDaAprire(const QString& percorso, SenzaGestore senza) {
    const QFileInfo voce(percorso);
    // A link is never followed to a folder elsewhere: its own folder opens.
    if (senza == SenzaGestore::cartellaStessa && voce.isDir() && !voce.isSymLink()) return voce.absoluteFilePath();
    return voce.absolutePath();
}

void apriCartellaDi(const QString& percorso, SenzaGestore senza) {
    if (const auto& apri = vieMostraFile().apri) apri(QUrl::fromLocalFile(cartellaDaAprire(percorso, senza)));
}

}  // namespace

VieMostraFile& vieMostraFile() {
    static VieMostraFile vie{[] { return QDBusConnection::sessionBus(); },
                             [](const QUrl& indirizzo) { QDesktopServices::openUrl(indirizzo); }};
    return vie;
}

void mostraNelFinder(const std::vector<std::string>& percorsi, SenzaGestore senza) {
    if (percorsi.empty()) return;
    QStringList indirizzi;
    for (const auto& p : percorsi) indirizzi << QUrl::fromLocalFile(QString::fromStdString(p)).toString();
    // The fallback opens one folder only, the first path's, even when several were asked for.
    const QString primo = QString::fromStdString(percorsi.front());
    QDBusConnection sessione = vieMostraFile().bus ? vieMostraFile().bus() : QDBusConnection::sessionBus();
    if (!sessione.isConnected()) return apriCartellaDi(primo, senza);
    auto richiesta = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                    "org.freedesktop.FileManager1", "ShowItems");
    richiesta << indirizzi << QString();
    // Owned by the application and not by a page, so the reply is still handled if the page that
    // asked has gone.
    auto* attesa = new QDBusPendingCallWatcher(sessione.asyncCall(richiesta), qApp);
    QObject::connect(attesa, &QDBusPendingCallWatcher::finished, qApp, [attesa, primo, senza] {
        if (attesa->isError()) apriCartellaDi(primo, senza);
        attesa->deleteLater();
    });
}

void apriDocumento(const QString& percorso) { QDesktopServices::openUrl(QUrl::fromLocalFile(percorso)); }

}  // namespace velto
