#pragma once
// JSON from outside (other programs' files, tools, the network, children)
// read with one nesting limit. nlohmann's parser keeps its own stack, but
// copying, comparing and printing a value recurse once per level: a document
// nested past annidamentoMassimo is refused while it is read, before any level
// past the limit is built.
#include <nlohmann/json.hpp>

#include <string_view>

namespace velto {

// The value, or a discarded one (is_discarded()) on a syntax error or a nesting too deep.
nlohmann::json jsonLimitato(std::string_view testo);

}  // namespace velto
