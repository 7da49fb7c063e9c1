#pragma once
// The user's own temporary and cache folders, resolved to their real paths
// without a final "/": $TMPDIR as the environment names it at the moment of
// asking, the cache folder as `Luoghi` answers it.
#include <optional>
#include <string>

namespace velto {

// $TMPDIR, only when it is a folder of this user's that others may not write
// and not the runtime folder (the shared /tmp holds everyone's files, the
// runtime folder live sockets); else there is none.
std::optional<std::string> cartellaTemporaneaUtente();
// The cache folder of `Luoghi` ($XDG_CACHE_HOME when absolute, else ~/.cache),
// so every reader agrees on it.
std::string cartellaCacheUtente();

}  // namespace velto
