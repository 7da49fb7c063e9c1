#pragma once
// The user's Trash as the desktop keeps it (files/ and info/<name>.trashinfo),
// so the file manager can put back what Velto moved there.
#include <cstdint>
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
// What emptying the Trash will free of `percorso`, weighed just before it
// moves there: a move's figure is what moved, never the size a plan had found.
std::int64_t pesoPerIlCestino(const std::string& percorso);

// The item a Trash record stands for: "<T>/files/<n>" for "<T>/info/<n>.trashinfo";
// nothing for any other path. A record is removed only once its item is gone:
// a record missing while its item stays leaves the item unknown to the file
// manager, which can then neither put it back nor empty it.
std::optional<std::string> elementoDelRecord(const std::string& percorso);
// True when `percorso` is a Trash record and its item is still there (a
// dangling link counts as there).
bool recordAncoraServe(const std::string& percorso);

}  // namespace velto
