#pragma once
// The small text habits every Mac check shares: the home written as "~",
// tool output cut into lines, blanks trimmed, plain ascending order.
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// Every occurrence of the home folder's path written as "~".
std::string conTilde(std::string testo);
// Cut at line feeds, empty lines dropped.
std::vector<std::string> righeNonVuote(std::string_view testo);
// Blanks and tabs removed at both ends.
std::string senzaSpaziAiLati(std::string_view testo);
// Blanks, tabs and line breaks removed at both ends.
std::string senzaSpaziEACapo(std::string_view testo);
// Plain ascending order of the text (no locale, no case folding).
std::vector<std::string> ordinate(std::vector<std::string> testi);
// The number of non-empty "/"-separated parts of a path (walk depths count from it).
int componentiDelPercorso(std::string_view percorso);
// The first `quante` entries.
std::vector<std::string> prime(const std::vector<std::string>& testi, std::size_t quante);

}  // namespace velto
