#pragma once
// The size of the volume that holds a path, as the file system reports it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace velto {

struct SpazioVolume {
    std::int64_t totale = 0;        // blocks × block size
    std::int64_t disponibile = 0;   // what an ordinary user can still write
    // Free blocks kept for root: neither written by the user nor used (df
    // counts used = total − every free block).
    std::int64_t riservato = 0;
};

std::optional<SpazioVolume> spazioVolume(const std::filesystem::path& percorso);

// Where `spazioVolume` reads: the system's statvfs unless another reader is in
// place. Tests put one whose free space moves while Velto works, as other
// programs move it on a shared disk, so no figure can lean on that space.
using LettoreVolume = std::function<std::optional<SpazioVolume>(const std::filesystem::path&)>;
// Empty brings the system's reader back.
void impostaLettoreVolume(LettoreVolume lettore);
// The system's own reading, whichever reader is in place.
std::optional<SpazioVolume> spazioVolumeDelSistema(const std::filesystem::path& percorso);

// What files hold: df's "Used" column, the total less every free block (those
// kept for root included), never below 0. Only the analysis weighs against it,
// since the blocks kept for root hold no file it could have missed.
std::int64_t spazioUsato(const SpazioVolume& volume);
// What the person cannot write, the one reading every view of the disk shows
// beside the free space: the total less what is free to them, so the blocks
// kept for root count as taken and taken and free always make the total.
std::int64_t spazioOccupato(const SpazioVolume& volume);

}  // namespace velto
