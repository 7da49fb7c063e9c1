/*
 * Drops the package index before malloc_trim, so its freed pages can go too.
 */
#include "piattaforma/MemoriaLibera.h"

#include <malloc.h>

#include "piattaforma/PacchettiDebian.h"

namespace velto {

void restituisciMemoriaLibera() {
    lasciaIndicePacchetti();
    ::malloc_trim(0);
}

}  // namespace velto
