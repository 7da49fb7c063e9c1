/*
 * Maps a setting's text to a scheme, consulting the desktop's preference for one value alone.
 */
#include "motore/Finestra/Aspetto.h"

namespace velto {

Schema schemaPerAspetto(std::string_view aspetto, bool desktopScuro) {
    if (aspetto == "scuro") return Schema::scuro;
    if (aspetto == "mac") return desktopScuro ? Schema::scuro : Schema::chiaro;
    return Schema::chiaro;
}

}  // namespace velto
