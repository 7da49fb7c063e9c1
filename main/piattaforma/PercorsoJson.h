#pragma once
// A path (or a file name) through JSON without losing a byte. JSON text is
// UTF-8, and Linux names are any bytes but "/" and NUL: a name that is UTF-8
// is written as it is under its key; one that is not is written under its key
// in readable form (every bad sequence as U+FFFD, for a reader that only
// shows it) and, under "<key>Byte", as the hex of its exact bytes
// (inEsadecimale), which a reader takes first. Documents without the second
// key read as before.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace velto {

void scriviPercorsoJson(nlohmann::json& oggetto, const std::string& chiave, const std::string& percorso);
// Nothing when the key is missing or not text, or its bytes' key is malformed.
std::optional<std::string> leggiPercorsoJson(const nlohmann::json& oggetto, const std::string& chiave);

}  // namespace velto
