#pragma once
// The apps the uninstaller itself moved to the Trash. What such an app left
// is what the person chose to keep, so the Trash's watch must not offer it as
// leftovers, neither in this run nor after a restart, when the watch tells
// again of what landed while Velto was off. Each is kept in Velto's data
// folder by what tells that very item apart from one thrown there later
// under the same name: its name in the Trash, its device and inode, and its
// ".trashinfo" record (the original place and the deletion date). A record
// that is broken, a link, not this user's, or that names another item hides
// nothing: the alert then comes, as for an app trashed by hand.
#include <string>

namespace velto::Disinstalla {

// Remembers the item at `nelCestino` ("<Trash>/files/<name>") as moved by the
// uninstaller; items that have left the Trash since are forgotten. False when
// the item or its record cannot be read, or the record cannot be written.
bool ricordaCestinataDaVelto(const std::string& nelCestino);
// True only when the record names this very item as it stands now.
bool cestinataDaVelto(const std::string& nelCestino);

}  // namespace velto::Disinstalla
