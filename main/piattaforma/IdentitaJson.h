#pragma once
// A file's identity through JSON, as the watchdog's history and the scan
// child's records carry it: an object of integers under "identita", the
// change time under "cambio" (left out by an older writer: such an identity
// reads back, and matches no file).
#include <nlohmann/json.hpp>

#include <optional>

#include "piattaforma/IdentitaFile.h"

namespace velto {

void scriviIdentitaJson(nlohmann::json& oggetto, const std::optional<IdentitaFile>& identita);
// True with the identity, or nothing when the key is absent; false when it is
// there and is not an identity (the record is then not ours).
bool leggiIdentitaJson(const nlohmann::json& oggetto, std::optional<IdentitaFile>& identita);

}  // namespace velto
