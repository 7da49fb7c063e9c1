#pragma once
// Showing files to the person: the desktop's file manager selects them
// (org.freedesktop.FileManager1.ShowItems over D-Bus), or, when none answers,
// their folder opens. Paths travel as arguments; a file itself is never opened
// by these calls, and nothing here waits on the interface thread.
#include <QString>
#include <string>
#include <vector>

namespace velto {

// The words of every button that calls `mostraNelFinder`.
inline constexpr const char* testoMostraNellaCartella = "Mostra nella cartella";

void mostraNelFinder(const std::vector<std::string>& percorsi);
// Opens a document with the app the desktop associates with it (the cleaning log).
void apriDocumento(const QString& percorso);

}  // namespace velto
