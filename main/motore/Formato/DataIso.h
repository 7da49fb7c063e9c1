#pragma once
// Dates in the records that reach a file or cross a process: ISO-8601 text in
// UTC with whole seconds and "Z" ("2026-03-05T14:07:31Z").
#include <optional>
#include <string>

#include "piattaforma/Orologio.h"

namespace velto {

// The fraction of a second is dropped.
std::string dataIso(Orologio::Istante t);
// Nothing for any other form (exactly 20 characters, fields in range, a
// year the clock can hold: 1678 to 2261).
std::optional<Orologio::Istante> dataDaIso(const std::string& testo);

}  // namespace velto
