#pragma once
// The ".trashinfo" record of the freedesktop Trash, so the desktop's file
// manager can put back what Velto moved there.
#include <optional>
#include <string>
#include <string_view>

#include "piattaforma/Orologio.h"

namespace velto {

// The original path with every byte outside the unreserved set percent-encoded ("/" kept).
std::string percorsoPerCestino(std::string_view percorso);
// "[Trash Info]\nPath=…\nDeletionDate=YYYY-MM-DDThh:mm:ss\n" in local time.
std::string contenutoInfoCestino(std::string_view percorsoOriginale, Orologio::Istante quando);
// The original path a record gives (its "Path=" in the group [Trash Info]),
// percent-decoded; nothing when missing or malformed. A disk's Trash may
// give it relative to the disk's top.
std::optional<std::string> percorsoDalCestino(std::string_view contenuto);

}  // namespace velto
