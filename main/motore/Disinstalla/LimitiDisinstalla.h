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
// The panel: a reading or search longer than this ends with the done sound;
// the removal step is shown at least this long; apps dropped in the Trash
// within this of each other make one announcement.
inline constexpr double suonoFattoDopoSecondi = 1.0;
inline constexpr std::int64_t minimoLavoroMs = 1500;
inline constexpr std::int64_t attesaAnnuncioCestinoMs = 2000;
// The sides in points at which the app icons are drawn ahead: the app list's and the leftovers'.
inline constexpr double latoIconaElencoPunti = 40;
inline constexpr double latoIconaRestiPunti = 30;
// The apps the uninstaller itself moved to the Trash: the record of them (a
// larger one reads as broken) and how many it keeps, the latest.
inline constexpr std::size_t massimoCestinateByte = 262144;
inline constexpr std::size_t massimoCestinate = 256;

}  // namespace velto::limitiDisinstalla
