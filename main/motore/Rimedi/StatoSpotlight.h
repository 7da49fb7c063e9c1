#pragma once
// Whether the desktop search index of the data volume is on, as the remedies
// card shows it. Where the index's own tool is missing there is no such index
// to ask about, and the card says so.
#include <optional>
#include <string>

namespace velto {

// The index's own tool, under the system root.
inline constexpr const char* strumentoIndiceSpotlight = "/usr/bin/mdutil";

// true "enabled", false "disabled", nothing otherwise; blocks while mdutil runs.
std::optional<bool> indiceSpotlightAcceso();
// "acceso", "spento", "non so", or "non esiste qui" without the tool.
std::string testoSpotlight();

}  // namespace velto
