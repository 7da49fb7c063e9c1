#pragma once
// The size of the volume that holds a path, as the file system reports it.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace velto {

struct SpazioVolume {
    std::int64_t totale = 0;        // blocks × block size
    std::int64_t disponibile = 0;   // what an ordinary user can still write
};

std::optional<SpazioVolume> spazioVolume(const std::filesystem::path& percorso);

}  // namespace velto
