#pragma once
// The entry of the rules module (lib/velto/libvelto-yara.so).
#include <cstddef>

#include "piattaforma/RegoleYara.h"

namespace velto {

// A new compiler, owned by the caller; null when the library does not start.
using FunzioneNuovoCompilatoreYara = CompilatoreYara* (*)();
inline constexpr const char* nomeNuovoCompilatoreYara = "velto_nuovo_compilatore_yara";
// A set given by RegoleYara::inByte, read through `leggi` (which fills up to
// `quanti` bytes at `dove` and answers how many), owned by the caller; null
// when it cannot be read.
using LetturaModuloYara = std::size_t (*)(void* dove, std::size_t quanti, void* contesto);
using FunzioneCaricaRegoleYara = RegoleYara* (*)(LetturaModuloYara leggi, void* contesto);
inline constexpr const char* nomeCaricaRegoleYara = "velto_carica_regole_yara";
// The library's version and its compiled format's version, as one text.
using FunzioneVersioneYara = const char* (*)();
inline constexpr const char* nomeVersioneYara = "velto_versione_yara";
inline constexpr const char* fileModuloYara = "libvelto-yara.so";

}  // namespace velto
