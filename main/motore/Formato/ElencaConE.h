#pragma once
// Names joined the Italian way: "a", "a e b", "a, b e c".
#include <string>
#include <vector>

namespace velto {

std::string elencaConE(const std::vector<std::string>& nomi);

}  // namespace velto
