#pragma once
// Name tests the cache sources share: fragments, and the names a
// source passes over (hidden, not UTF-8, of this app or of Claude).
#include <string>
#include <string_view>
#include <vector>

#include "piattaforma/Minuscolo.h"

namespace velto {

// True when the text holds one of the fragments.
bool contieneUno(std::string_view testo, const std::vector<std::string>& frammenti);
// True when a lowercased name mentions Claude or its maker ("claude", "anthropic").
bool nomeDiClaude(std::string_view basso);
// True for a lowercased name of this app's own folders ("com.zelk.velto…").
bool nomeDiVelto(std::string_view basso);
// The parts of the text between separators, empty parts dropped.
std::vector<std::string> dividi(std::string_view testo, char separatore);
inline std::vector<std::string> partiConPunto(std::string_view testo) { return dividi(testo, '.'); }
// The last component of a path.
std::string ultimoNome(std::string_view percorso);
// A name the sources can carry: valid UTF-8 and free of "/" (any other would
// name another file once written out).
bool nomeTrasportabile(std::string_view nome);

}  // namespace velto
