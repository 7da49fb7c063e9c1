#pragma once
// The summary of the last finished scan, kept in the user's settings
// ("antivirus.ultimo").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "motore/Antivirus/CompletezzaScansione.h"
#include "piattaforma/Orologio.h"

namespace velto {

struct UltimoAntivirus {
    Orologio::Istante data{};
    std::string modo;        // "arrivi", "veloce", "profonda" or "totale"
    std::int64_t file = 0;
    double durata = 0;       // seconds
    std::int64_t trovati = 0;
    // How whole the scan was; absent in a summary stored before it was kept,
    // which then says nothing of the scan's wholeness, neither way.
    std::optional<CompletezzaScansione> completezza;
    bool operator==(const UltimoAntivirus&) const = default;
};
// The stored form: one JSON object with the keys "data" (seconds since
// 2001-01-01 00:00:00 UTC, a number), "modo", "file", "durata", "trovati",
// and "senzaTutteLeRegole" (true or false) with "nonLetti" (a count) for the
// wholeness. Reading ignores other keys; a missing key of the first five or a
// value of another type gives nothing; the wholeness is read only when both of
// its keys are there, each of its type. A summary that cannot be encoded (a
// mode that is not UTF-8) gives nothing.
std::optional<std::string> codificaUltimo(const UltimoAntivirus& u);
std::optional<UltimoAntivirus> decodificaUltimo(std::string_view json);
inline constexpr const char* chiaveUltimoAntivirus = "antivirus.ultimo";

}  // namespace velto
