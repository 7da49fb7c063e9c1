#pragma once
// The user's Trash as the desktop keeps it (files/ and info/<name>.trashinfo),
// so the file manager can put back what Velto moved there.
#include <optional>
#include <string>

namespace velto {

// Moves the file or folder into the Trash under a free name, never replacing
// anything there. Nothing on success, else the reason. Something on another
// volume than the Trash is not copied over: it stays, and the move fails.
std::optional<std::string> spostaNelCestino(const std::string& percorso);
// The same; on success `arrivo` is where the Trash now keeps it (for a later
// look, or to take back out what a self-test put there).
std::optional<std::string> spostaNelCestino(const std::string& percorso, std::string& arrivo);

}  // namespace velto
