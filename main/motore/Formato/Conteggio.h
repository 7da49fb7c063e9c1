#pragma once
// A number with its noun in agreement: "1 protezione", "4 protezioni", "0 file".
#include <cstdint>
#include <string>
#include <string_view>

namespace velto {

std::string conteggio(std::int64_t n, std::string_view singolare, std::string_view plurale);

}  // namespace velto
