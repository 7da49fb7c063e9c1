#pragma once
// The short Italian name of the place a path lies in, for messages
// ("Download", "Scrivania", a volume's name, or the parent folder with the
// home written as "~").
#include <string>

namespace velto {

std::string nomeDelLuogo(const std::string& percorso);

}  // namespace velto
