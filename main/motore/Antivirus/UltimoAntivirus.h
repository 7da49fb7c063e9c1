#pragma once
// The summary of the last finished scan, kept in the user's settings
// ("antivirus.ultimo").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "piattaforma/Orologio.h"

namespace velto {

struct UltimoAntivirus {
    Orologio::Istante data{};
    std::string modo;        // "arrivi", "veloce", "profonda" or "totale"
    std::int64_t file = 0;
    double durata = 0;       // seconds
    std::int64_t trovati = 0;
    bool operator==(const UltimoAntivirus&) const = default;
};
// The stored form: one JSON object with exactly the keys "data" (seconds since
// 2001-01-01 00:00:00 UTC, a number), "modo", "file", "durata", "trovati".
// Reading ignores other keys; a missing key or a value of another type gives
// nothing. A summary that cannot be encoded (a mode that is not UTF-8) gives nothing.
std::optional<std::string> codificaUltimo(const UltimoAntivirus& u);
std::optional<UltimoAntivirus> decodificaUltimo(std::string_view json);
inline constexpr const char* chiaveUltimoAntivirus = "antivirus.ultimo";

}  // namespace velto
