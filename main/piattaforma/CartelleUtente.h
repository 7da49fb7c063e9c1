#pragma once
// The user's own temporary and cache folders, as the environment names them
// at the moment of asking, resolved to their real paths without a final "/".
#include <optional>
#include <string>

namespace velto {

// $TMPDIR, only when it is a folder of this user's that others may not write
// and not the runtime folder (the shared /tmp holds everyone's files, the
// runtime folder live sockets); else there is none.
std::optional<std::string> cartellaTemporaneaUtente();
// $XDG_CACHE_HOME when absolute, else ~/.cache.
std::string cartellaCacheUtente();

}  // namespace velto
