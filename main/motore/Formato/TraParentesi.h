#pragma once
// A reason added after what it explains: " (password non data)". A reason
// that holds a parenthesis of its own ("serve l'aiutante di sistema
// (Impostazioni di Velto)") follows a dash instead, so no parenthesis is ever
// opened inside another.
#include <string>
#include <string_view>

namespace velto {

std::string aggiuntaTraParentesi(std::string_view perche);

}  // namespace velto
