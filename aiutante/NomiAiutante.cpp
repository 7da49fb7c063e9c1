/*
 * Takes both folder lists from ListeAiutante and forwards path conversion, adding no entries or
 * rules of its own.
 */
#include "aiutante/NomiAiutante.h"

#include "piattaforma/ListeAiutante.h"

namespace velto {

const std::array<std::string_view, 10> NomiAiutante::radiciQuarantena = ListeAiutante::radiciQuarantena;

// The length is part of the type, so a source list of another size stops compilation here.
const std::array<std::string_view, 26> NomiAiutante::radiciResti = ListeAiutante::radiciResti;

std::string NomiAiutante::suQuestoSistema(std::string_view percorsoMac) { return radiceListaSuQuestoSistema(percorsoMac); }

}  // namespace velto
