#include "piattaforma/MemoriaLibera.h"

#include <malloc.h>

namespace velto {

void restituisciMemoriaLibera() { ::malloc_trim(0); }

}  // namespace velto
