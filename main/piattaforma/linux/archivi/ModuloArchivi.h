#pragma once
// The entry of the archive module (lib/velto/libvelto-archivi.so).
#include "piattaforma/Archivio.h"

namespace velto {

// The module's calls, as Archivio.h describes them.
struct FunzioniArchivi {
    AperturaArchivio (*apriDescrittore)(int descrittore, FormatoArchivio formato, std::size_t blocco);
    AperturaArchivio (*apriMemoria)(const std::uint8_t* dati, std::size_t byte, FormatoArchivio formato);
    AperturaArchivio (*apriFile)(const std::string& file, FormatoArchivio formato, std::size_t blocco);
    std::unique_ptr<ScrittoreArchivio> (*creaTarXz)(const std::string& file);
};
using FunzioneFunzioniArchivi = const FunzioniArchivi* (*)();
inline constexpr const char* nomeFunzioniArchivi = "velto_funzioni_archivi";
inline constexpr const char* fileModuloArchivi = "libvelto-archivi.so";

}  // namespace velto
