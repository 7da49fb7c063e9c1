#pragma once
// The application's main menu: "Velto", "Modifica", "Finestra".
#include <functional>

class QMenuBar;
class QObject;

namespace velto {

// Built once by the delegate. "Nascondi altre" and "Mostra tutte" are left
// out: a Linux desktop gives no application a way to hide or show the others'
// windows.
// "Pannello di Velto" (Ctrl+Shift+P) opens the status item's panel: an icon
// in the tray takes no keyboard, so the window's key is the keyboard's way
// there; the sidebar's button of the four dots runs the same entry.
QMenuBar* menuPrincipale(QObject* bersaglio, std::function<void()> impostazioni, std::function<void()> pannello = {});

}  // namespace velto
