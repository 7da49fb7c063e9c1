#pragma once
// Hands the main window the uninstaller page, closes its panel when another
// page is chosen, and lets the watchdog offer the apps it sees land in the Trash.
namespace velto {

void registraPaginaDisinstalla();

}  // namespace velto
