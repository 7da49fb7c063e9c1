#pragma once
// Reading the property lists of other programs (apps' Info.plist, launch
// items): a dictionary, or nothing for a missing, unreadable, oversized or
// differently shaped file; and the text values it holds.
#include <optional>
#include <string>

#include "piattaforma/Impostazioni.h"

namespace velto {

std::optional<MappaImpostazioni> leggiDizionarioPlist(const std::string& file);
// The text under `chiave`; nothing when it is missing or of another type.
std::optional<std::string> testoDelPlist(const MappaImpostazioni& dizionario, const std::string& chiave);
// The bundle's CFBundleIdentifier (from "/Contents/Info.plist"), when it is a text.
std::optional<std::string> idDelPacchetto(const std::string& bundle);

}  // namespace velto
