#pragma once
// Velto's own start at login as the person wants it, kept in the settings.
// Each switch that turns it off or on (Impostazioni's, the login-items
// page's) records the wish here, and no start writes back an entry the person
// switched off.
#include <optional>
#include <string_view>

namespace velto {

// Records the wish: true to open at login, false not to.
void ricordaAvvioAllAccesso(bool acceso);
// The wish; nothing when the person never said.
std::optional<bool> avvioAllAccessoVoluto();
// True for the file name of Velto's own autostart entry.
bool eVoceAvvioVelto(std::string_view voce);

}  // namespace velto
