#pragma once
// The application's main menu: "Velto", "Modifica", "Finestra".
#include <functional>

class QMenuBar;
class QObject;

namespace velto {

// Built once by the delegate. "Nascondi altre" and "Mostra tutte" are left
// out: a Linux desktop gives no application a way to hide or show the others'
// windows.
QMenuBar* menuPrincipale(QObject* bersaglio, std::function<void()> impostazioni);

}  // namespace velto
