#pragma once
// An exclusive lock on a file of the app's own, held as long as its descriptor
// lives and let go by the kernel however the holder ends: one process at a
// time does the work it guards.
#include <filesystem>

#include "piattaforma/Descrittore.h"

namespace velto {

// Waits for the lock on `file` (made 0600 when missing) and returns its
// descriptor; an invalid one when the file cannot be had as a regular file
// (a link or a FIFO in its place is never opened, nor waited on).
Descrittore aspettaLucchetto(const std::filesystem::path& file);

}  // namespace velto
