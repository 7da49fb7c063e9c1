#pragma once
// The numbers of the tour of the user's files and of its steps (build outputs,
// installers, Downloads, frames, duplicates, similar photos) and of the large
// files not opened for a year, in one place.
#include <cstdint>

namespace velto::limiti {

// Large files: listed from 100 MiB at the deep grade, from 300 MiB otherwise; at most 25.
inline constexpr std::int64_t sogliaGrandeProfondoByte = 104857600;
inline constexpr std::int64_t sogliaGrandeByte = 314572800;
inline constexpr std::size_t massimoFileGrandi = 25;
// Heavy folders: from 300 MiB, at most 80, tallied down to the third level.
inline constexpr std::int64_t sogliaCartellaPesanteByte = 314572800;
inline constexpr std::size_t massimoCartellePesanti = 80;
inline constexpr int livelliCartelle = 3;

// Installers are gathered from 1 MiB.
inline constexpr std::int64_t sogliaInstallerByte = 1048576;
// Duplicate candidates: from 1 MiB at the deep grade, from 50 MiB otherwise.
inline constexpr std::int64_t sogliaDoppioneProfondoByte = 1048576;
inline constexpr std::int64_t sogliaDoppioneByte = 52428800;
// Photo candidates: 150 KiB to 80 MiB.
inline constexpr std::int64_t fotoMinimaByte = 153600;
inline constexpr std::int64_t fotoMassimaByte = 83886080;

// Build outputs: offered from 20 MiB; a project touched within 7 days is left
// alone; recommended after 14 idle days.
inline constexpr std::int64_t sogliaCompilazioneByte = 20971520;
inline constexpr std::int64_t giorniProgettoFermo = 7;
inline constexpr std::int64_t giorniCompilazioneConsigliata = 14;

// Downloads: an entry of its own from 100 MiB.
inline constexpr std::int64_t sogliaDownloadGrandeByte = 104857600;

// Frame folders: at least 60 numbered images and 50 MiB of them.
inline constexpr std::int64_t immaginiMinimeFotogrammi = 60;
inline constexpr std::int64_t sogliaFotogrammiByte = 52428800;

// Duplicates: below the deep grade, whole files are read up to 40 GiB in all,
// then only their first 16 MiB.
inline constexpr std::int64_t budgetImpronteByte = 42949672960;
// Duplicates: the blocks at each end compared before a whole file is read,
// and the piece each reader holds while fingerprinting.
inline constexpr std::int64_t bloccoEstremiByte = 65536;
inline constexpr std::int64_t pezzoDoppioneByte = 262144;

// Similar photos: the 1500 newest, one minute, each compared with the next three.
inline constexpr std::size_t massimoFotoSimili = 1500;
inline constexpr double limiteFotoSimiliSecondi = 60;
inline constexpr std::size_t vicineFotoSimili = 3;
// Fingerprints closer than this share of differing bits are one picture
// (calibrated on resized, recompressed and cropped copies against unrelated photos).
inline constexpr double sogliaSomiglianza = 0.22;

// Large unopened files: over 100 MiB, not used for 365 days.
inline constexpr std::int64_t sogliaNonApertoByte = 104857600;
inline constexpr std::int64_t giorniNonAperto = 365;

}  // namespace velto::limiti
