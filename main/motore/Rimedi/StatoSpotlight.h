#pragma once
// Whether the desktop search index of the data volume is on, as the remedies
// card shows it. No such index exists here, so the tool's absence reads "non so".
#include <optional>
#include <string>

namespace velto {

// true "enabled", false "disabled", nothing otherwise; blocks while mdutil runs.
std::optional<bool> indiceSpotlightAcceso();
// "acceso", "spento" or "non so".
std::string testoSpotlight();

}  // namespace velto
