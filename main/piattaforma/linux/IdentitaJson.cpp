/*
 * Stores a file identity as a nested JSON object and reads it back. An absent identity is left out
 * on writing and accepted on reading, so the boolean result tells a malformed entry from a missing
 * one. The change time is optional both ways.
 */
#include "piattaforma/IdentitaJson.h"

#include <cstdint>
#include <type_traits>

namespace velto {

namespace {
constexpr const char* chiave = "identita";
}

void scriviIdentitaJson(nlohmann::json& oggetto, const std::optional<IdentitaFile>& identita) {
    if (!identita) return;
    nlohmann::json j = {{"dispositivo", identita->dispositivo},
                        {"inode", identita->inode},
                        {"byte", identita->byte},
                        {"modifica", identita->modificaNs}};
    if (identita->cambioNs) j["cambio"] = *identita->cambioNs;
    oggetto[chiave] = std::move(j);
}

bool leggiIdentitaJson(const nlohmann::json& oggetto, std::optional<IdentitaFile>& identita) {
    // Cleared first, so a refused or absent entry does not leave the caller's earlier identity in
    // place.
    identita.reset();
    const auto it = oggetto.find(chiave);
    if (it == oggetto.end()) return true;
    if (!it->is_object()) return false;
    const auto intero = [&](const char* nome, auto& campo) {
        const auto v = it->find(nome);
        using T = std::remove_reference_t<decltype(campo)>;
        if (v == it->end() || !v->is_number_integer()) return false;
        // A negative number read as unsigned, or one out of range, is no identity of a file.
        if constexpr (std::is_unsigned_v<T>) {
            if (!v->is_number_unsigned()) return false;
        } else if (v->is_number_unsigned() && v->template get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            // 9223372036854775808 is one past INT64_MAX and would turn negative in a signed field.
            return false;
        }
        campo = v->template get<T>();
        return true;
    };
    // Filled aside, so a failure halfway hands over no partial identity.
    IdentitaFile i;
    if (!intero("dispositivo", i.dispositivo) || !intero("inode", i.inode) || !intero("byte", i.byte) ||
        !intero("modifica", i.modificaNs))
        return false;
    if (it->contains("cambio")) {
        std::int64_t cambio = 0;
        if (!intero("cambio", cambio)) return false;
        i.cambioNs = cambio;
    }
    identita = i;
    return true;
}

}  // namespace velto
