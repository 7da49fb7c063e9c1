#pragma once
// The numbers of the uninstaller, in one place.
#include <cstddef>
#include <cstdint>

namespace velto::limitiDisinstalla {

// An app found in the Trash is proposed only when its leftovers free at least this.
inline constexpr std::int64_t minimoCestinoByte = 1048576;
// Names shorter than this never identify an app by themselves.
inline constexpr std::size_t minimoCaratteriNome = 4;
// Components that a path under the home needs after the home (Library/Caches/x),
// and a system path after the system root (/Library/Caches/x).
inline constexpr std::size_t minimoComponentiInCasa = 3;
inline constexpr std::size_t minimoComponentiDiSistema = 3;
// The confstr names of the per-user folders.
inline constexpr int confstrTemporanei = 65537;
inline constexpr int confstrCache = 65538;
// Outside files read whole before parsing: a larger one reads as unreadable.
inline constexpr std::size_t massimoVoceDesktopByte = 65536;

}  // namespace velto::limitiDisinstalla
