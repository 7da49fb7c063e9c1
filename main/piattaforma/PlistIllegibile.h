#pragma once
// Why a property list gave no value, for the readers that tell it: no file at
// the path, something there that is not a regular file of at most
// byteMassimiFilePlist (or cannot be opened), a structure that does not parse,
// one of the reading limits passed (nesting, values, bytes once shared objects
// are followed: LimitiLettura.h), or a NUL byte inside a text.
#include <filesystem>
#include <optional>
#include <string>

#include "piattaforma/Impostazioni.h"

namespace velto {

enum class PlistIllegibile { assente, file, forma, annidamento, valori, byte, nul };

// leggiPlist and leggiPlistDaByte, with the reason in `motivo` when nothing is read.
std::optional<ValoreImpostazione> leggiPlist(const std::filesystem::path& file, std::optional<PlistIllegibile>* motivo);
std::optional<ValoreImpostazione> leggiPlistDaByte(const std::string& byte, std::optional<PlistIllegibile>* motivo);

}  // namespace velto
