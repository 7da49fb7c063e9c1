#pragma once
// The entry of the rules module (lib/velto/libvelto-yara.so).
#include "piattaforma/RegoleYara.h"

namespace velto {

// A new compiler, owned by the caller; null when the library does not start.
using FunzioneNuovoCompilatoreYara = CompilatoreYara* (*)();
inline constexpr const char* nomeNuovoCompilatoreYara = "velto_nuovo_compilatore_yara";
// A set saved by RegoleYara::salva, owned by the caller; null when it cannot be read.
using FunzioneCaricaRegoleYara = RegoleYara* (*)(const char* file);
inline constexpr const char* nomeCaricaRegoleYara = "velto_carica_regole_yara";
inline constexpr const char* fileModuloYara = "libvelto-yara.so";

}  // namespace velto
