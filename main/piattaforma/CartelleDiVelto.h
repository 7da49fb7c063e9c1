#pragma once
// Velto's own folders (its data, its cache and its settings, and the rules
// and quarantine folders inside its data) must be folders of this user,
// reached without a link: a link in their place, or a folder another user
// owns, would send Velto's files where someone else reads and writes them
// (a compiled rule set, the quarantine's cards). Each is opened without
// following a link and checked for its owner at every start (a missing one
// is made by its first writer, as ever); the person's copy of Velto sets a
// wrong one aside (renamed beside it, nothing of it lost) and makes its own
// in its place, mode 0700, and a child process that finds one wrong uses
// none (Luoghi then names a place where nothing can be read or written).
// Each case is said in the system log. A link in a folder's place is the
// person's own arrangement, and followed, when it leads to a folder of this
// user's that nobody else can write, through folders of this user's or root's
// that no other user may write in (save by the sticky bit). The way to each
// folder is held to the same: one through a folder another user can write in
// is refused, since whatever Velto made there could be swapped.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velto {

struct CartellaMessaDaParte {
    std::filesystem::path cartella;   // Velto's folder as it should be
    std::filesystem::path altrove;    // where what stood there went; empty when it stayed (refused)
    // A folder on the way to it in which another user can rename or replace
    // what it holds: the folder is refused whole (nothing set aside, none used).
    std::filesystem::path viaAperta = {};
};

// Checks (and with `mettiDaParte`, mends) every folder of Velto's of the
// current places; what was found wrong, in order.
std::vector<CartellaMessaDaParte> assicuraCartelleDiVelto(bool mettiDaParte);
// What the person's copy set aside or refused for its way in this process, for the window to say at start.
std::vector<CartellaMessaDaParte> cartelleMesseDaParte();

// Removes the files of one folder of Velto's whose names `togli` picks. The
// folder is opened without following a link and must be this user's: false,
// and nothing removed, when it is not (or cannot be opened).
bool togliNellaCartellaDiVelto(const std::filesystem::path& cartella, const std::function<bool(const std::string&)>& togli);

}  // namespace velto
