#pragma once
// Removing a file or a whole folder tree with the user's own rights. The walk
// works relative to open folders, never follows a symbolic link (a link is
// removed as a link) and never touches anything on another file system or
// mount: such an entry stays, and the removal counts as failed.
#include <string>
#include <vector>

namespace velto {

// True when the path and everything under it went.
bool rimuoviAlbero(const std::string& percorso);

// The entries of a folder, without "." and ".."; empty when it cannot be listed.
// The folder itself is reached without following a link in its last component.
std::vector<std::string> vociCartella(const std::string& cartella);

}  // namespace velto
