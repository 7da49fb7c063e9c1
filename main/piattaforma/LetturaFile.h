#pragma once
// Reading a small file whole, safely: never blocking on a FIFO or a device,
// never following a link planted in place of the file (unless the caller's
// files are links by design), regular files only, within a size limit.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

enum class Collegamenti { rifiuta, segui };

// The bytes of the regular file; nothing when it is missing, is not a regular
// file, is a link (with `rifiuta`), cannot be read or is larger than `limiteByte`.
std::optional<std::string> leggiFileRegolare(const std::string& percorso, std::size_t limiteByte,
                                             Collegamenti collegamenti = Collegamenti::rifiuta);

// Reads the regular file in pieces of at most `bloccoByte`, handing each to
// `pezzo` until it answers false or the file ends; a read that fails ends the
// reading like the end of the file. False when the path cannot be opened as a
// regular file (a FIFO or a device is never waited on).
bool leggiAPezzi(const std::string& percorso, std::size_t bloccoByte,
                 const std::function<bool(std::string_view)>& pezzo,
                 Collegamenti collegamenti = Collegamenti::rifiuta);
// The first `massimoByte` bytes (or fewer, when the file is shorter) of a
// regular file that is not a link; nothing when it cannot be opened as one or
// the read fails.
std::optional<std::string> leggiInizioFileRegolare(const std::string& percorso, std::size_t massimoByte);

}  // namespace velto
