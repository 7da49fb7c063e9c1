#pragma once
// Showing files to the person: the desktop's file manager selects them
// (org.freedesktop.FileManager1.ShowItems over D-Bus), or, when none answers,
// a folder opens. Paths travel as arguments; a file itself is never opened
// by these calls, and nothing here waits on the interface thread.
#include <QDBusConnection>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

namespace velto {

// The words of every button that calls `mostraNelFinder`.
inline constexpr const char* testoMostraNellaCartella = "Mostra nella cartella";

// What opens when no file manager selects the item: the folder that holds it,
// or, for an item that is itself a folder (a row of the disk map measures
// one), that folder. A file always opens its parent folder.
enum class SenzaGestore { cartellaMadre, cartellaStessa };

void mostraNelFinder(const std::vector<std::string>& percorsi, SenzaGestore senza = SenzaGestore::cartellaMadre);
// Opens a document with the app the desktop associates with it (the cleaning log).
void apriDocumento(const QString& percorso);

// The bus the file manager is asked on and the way a folder is opened
// (the session bus and the desktop's URL handler; tests put their own).
struct VieMostraFile {
    std::function<QDBusConnection()> bus;
    std::function<void(const QUrl&)> apri;
};
VieMostraFile& vieMostraFile();

}  // namespace velto
