#pragma once
// The main window's size and place, kept in the settings as "x y w h".
#include <optional>
#include <string>
#include <string_view>

#include "motore/Finestra/Geometria.h"

namespace velto {

inline constexpr std::string_view chiaveCorniceFinestra = "FinestraVelto2";

std::string scriviCornice(const Rettangolo& r);
// Four finite numbers with a positive size, else nothing (a broken value is ignored).
std::optional<Rettangolo> leggiCornice(std::string_view testo);

}  // namespace velto
