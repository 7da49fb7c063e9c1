#pragma once
// An exclusive lock on a file of the app's own, held as long as its descriptor
// lives and let go by the kernel however the holder ends: one process at a
// time does the work it guards.
#include <chrono>
#include <filesystem>

#include "piattaforma/Descrittore.h"

namespace velto {

// Waits for the lock on `file` (made 0600 when missing), at most `limite`,
// and returns its descriptor; an invalid one when the file cannot be had as
// a regular file (a link or a FIFO in its place is never opened, nor waited
// on), and when the limit passed (`scaduto` then says so): any program of
// the user can take the same lock and keep it, so a holder never stops the
// work for good.
Descrittore aspettaLucchettoEntro(const std::filesystem::path& file, std::chrono::milliseconds limite,
                                  bool* scaduto = nullptr);

}  // namespace velto
