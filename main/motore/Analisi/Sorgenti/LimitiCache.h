#pragma once
// The sizes, ages and depths the cache sources are built around, in one place.
#include <cstddef>
#include <cstdint>

namespace velto::limiti {

// A cache folder recorded for the later cache items weighs at least this much.
inline constexpr std::int64_t sogliaCacheAnnotataByte = 262144;
// From this size an installed app's cache counts apart, gathered per app.
inline constexpr std::int64_t sogliaCacheAltroveByte = 20971520;
// An entry of ~/Library/Caches is looked at from this size.
inline constexpr std::int64_t sogliaCacheUtenteByte = 524288;
// From this size an app's cache in ~/Library/Caches is an item of its own.
inline constexpr std::int64_t sogliaCacheGrandeByte = 104857600;

// An app's data folder is looked at from this size; without a known owner it
// is offered from the larger one.
inline constexpr std::int64_t sogliaDatiAppByte = 5242880;
inline constexpr std::int64_t sogliaCartellaSenzaAppByte = 104857600;
// Web-engine caches inside an app's data: each from 1 MiB, together from 20 MiB.
inline constexpr std::int64_t sogliaCacheWebByte = 1048576;
inline constexpr std::int64_t sogliaCacheWebTotaleByte = 20971520;

// Open apps named in the explanation of their small caches.
inline constexpr std::size_t appAperteNominate = 5;

// Owners told apart by a name inside another: app names at least this long.
inline constexpr std::size_t lunghezzaNomeAppInIdentificativo = 5;
inline constexpr std::size_t lunghezzaNomeAppInNome = 4;
// An entry of ~/.cache is told to be an app's from a name of this many characters.
inline constexpr std::size_t lunghezzaNomeCacheXdg = 3;

// Test browsers: below this many days the sentence tells when they were last used.
inline constexpr std::int64_t giorniTestRecente = 7;

// Temporary files: left for a day, three for Apple's services and in containers.
inline constexpr double etaTemporaneiSecondi = 86400;

// How deep the newest change of a folder is looked for.
inline constexpr int profonditaDataCache = 1;
inline constexpr int profonditaDataDatiApp = 2;
inline constexpr int profonditaDataTemporanei = 3;

}  // namespace velto::limiti
