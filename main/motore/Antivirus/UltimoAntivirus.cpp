/*
 * Turns a scan summary into JSON text and back. Both directions shift the date by the same
 * constant, so an instant 978307260 seconds after 1970 is stored as 60 and comes back unchanged.
 * Decoding tests presence, then type, and only then reads the values, so one bad required field
 * rejects the whole summary.
 */
#include <nlohmann/json.hpp>

#include "motore/Antivirus/UltimoAntivirus.h"
#include "piattaforma/JsonLimitato.h"

namespace velto {

namespace {
// The stored date counts from 2001-01-01 00:00:00 UTC, as the settings' own dates do on macOS.
constexpr double secondiFra1970E2001 = 978307200.0;
}  // namespace

std::optional<std::string> codificaUltimo(const UltimoAntivirus& u) {
    nlohmann::json j{{"data", secondiDal1970(u.data) - secondiFra1970E2001},
                           {"modo", u.modo},
                           {"file", u.file},
                           {"durata", u.durata},
                           {"trovati", u.trovati}};
    if (u.completezza) {
        j["senzaTutteLeRegole"] = u.completezza->senzaTutteLeRegole;
        j["nonLetti"] = u.completezza->nonLetti;
    }
    // The strict handler throws on text that is not valid UTF-8, which here can only come from the
    // mode; the catch turns that into an absent result.
    try {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<UltimoAntivirus> decodificaUltimo(std::string_view json) {
    const auto j = jsonLimitato(json);
    if (!j.is_object()) return std::nullopt;
    // This must come before the lookups below: on a const object, operator[] requires that the key
    // exists.
    for (const char* chiave : {"data", "modo", "file", "durata", "trovati"})
        if (!j.contains(chiave)) return std::nullopt;
    const auto& data = j["data"];
    const auto& durata = j["durata"];
    if (!data.is_number() || !durata.is_number() || !j["modo"].is_string() || !j["file"].is_number_integer() ||
        !j["trovati"].is_number_integer())
        return std::nullopt;
    UltimoAntivirus u;
    u.data = istanteDaSecondi(data.get<double>() + secondiFra1970E2001);
    u.modo = j["modo"].get<std::string>();
    u.file = j["file"].get<std::int64_t>();
    u.durata = durata.get<double>();
    u.trovati = j["trovati"].get<std::int64_t>();
    // An incomplete or mistyped pair leaves the wholeness empty and does not reject the summary.
    const auto regole = j.find("senzaTutteLeRegole");
    const auto nonLetti = j.find("nonLetti");
    if (regole != j.end() && nonLetti != j.end() && regole->is_boolean() && nonLetti->is_number_integer())
        u.completezza = CompletezzaScansione{regole->get<bool>(), nonLetti->get<std::int64_t>()};
    return u;
}

}  // namespace velto
