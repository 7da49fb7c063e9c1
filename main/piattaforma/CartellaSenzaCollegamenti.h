#pragma once
// Opening a folder by its absolute path one component at a time from "/",
// never following a link on the way: a folder replaced by a link to another
// tree can never lead an operation there.
#include <string>

namespace velto {

// A descriptor of the folder (read-only, close-on-exec), or -1 with errno set:
// ELOOP or ENOTDIR when a component is a link or not a folder, EINVAL for a
// path that is not absolute or holds "." or "..".
int apriCartellaSenzaCollegamenti(const std::string& assoluto);

// The same walk, making each missing folder with `modo` (less the umask) as it
// goes: a component that is a link stops it with ELOOP, so no folder is ever
// made inside another tree. A descriptor of the last folder, or -1 with errno.
int creaCartelleSenzaCollegamenti(const std::string& assoluto, unsigned modo);

// True when the walk to the folder of `assoluto` (its last name aside) stops
// at a symbolic link: one of the folders on the way is a link now. Why a
// removal or a move through that way failed, whatever error it met there.
bool collegamentoSullaVia(const std::string& assoluto);

}  // namespace velto
