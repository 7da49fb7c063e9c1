#pragma once
// Writing a child's answer: a loop until every byte is out, so a reader on a
// slow pipe never gets half a record.
#include <string_view>

namespace velto {

// False when the descriptor refused before everything was written.
bool scriviTutto(int descrittore, std::string_view testo);

}  // namespace velto
