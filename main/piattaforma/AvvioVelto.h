#pragma once
// Velto's own start at login: an XDG autostart entry of the user that starts
// the installed executable. There is no approval step here.
#include <filesystem>
#include <string_view>

namespace velto {

// Velto's desktop id and the name of its icon in the hicolor theme: the
// launcher in the applications folder, the autostart entry and the icon files
// all carry it.
inline constexpr std::string_view idDesktopVelto = "com.zelk.velto";

// The entry's path (~/.config/autostart/com.zelk.velto.desktop).
std::filesystem::path voceAvvioVelto();
// True when the entry exists and is not switched off.
bool avvioVeltoAcceso();
// True when the entry exists and says Hidden=true or
// X-GNOME-Autostart-enabled=false: switched off by the person (the login-items
// page, the desktop's own settings).
bool avvioVeltoSpento();
// Writes the entry (whole); false when it could not.
bool registraAvvioVelto();
// Removes the entry; false when it is still there.
bool togliAvvioVelto();

}  // namespace velto
