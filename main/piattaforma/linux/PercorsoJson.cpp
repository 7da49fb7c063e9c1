/*
 * Stores paths in JSON without losing bytes that are not valid UTF-8, which JSON text cannot
 * carry. Such a path is written twice: repaired for display, and in hexadecimal under the key with
 * "Byte" added.
 */
#include "piattaforma/PercorsoJson.h"

#include "piattaforma/Testo.h"

namespace velto {

void scriviPercorsoJson(nlohmann::json& oggetto, const std::string& chiave, const std::string& percorso) {
    if (eUtf8Valido(percorso)) {
        oggetto[chiave] = percorso;
        return;
    }
    oggetto[chiave] = riparaUtf8(percorso);
    oggetto[chiave + "Byte"] = inEsadecimale(percorso);
}

std::optional<std::string> leggiPercorsoJson(const nlohmann::json& oggetto, const std::string& chiave) {
    const auto testo = oggetto.find(chiave);
    if (testo == oggetto.end() || !testo->is_string()) return std::nullopt;
    // The exact bytes win over the repaired text. If they are present but not a string, the path
    // is refused rather than replaced by the repaired one.
    const auto byte = oggetto.find(chiave + "Byte");
    if (byte == oggetto.end()) return testo->get<std::string>();
    if (!byte->is_string()) return std::nullopt;
    return daEsadecimale(byte->get<std::string>());
}

}  // namespace velto
