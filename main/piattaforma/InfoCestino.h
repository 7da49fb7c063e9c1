#pragma once
// The ".trashinfo" record of the freedesktop Trash, so the desktop's file
// manager can put back what Velto moved there.
#include <string>
#include <string_view>

#include "piattaforma/Orologio.h"

namespace velto {

// The original path with every byte outside the unreserved set percent-encoded ("/" kept).
std::string percorsoPerCestino(std::string_view percorso);
// "[Trash Info]\nPath=…\nDeletionDate=YYYY-MM-DDThh:mm:ss\n" in local time.
std::string contenutoInfoCestino(std::string_view percorsoOriginale, Orologio::Istante quando);

}  // namespace velto
